import { Link } from "react-router";

// Fixed English in both languages, so marked English for a screen reader in either.
export function NotFoundPage() {
  return (
    <main lang="en" dir="ltr" className="flex min-h-screen flex-col items-center justify-center text-neutral-800">
      <h1 className="text-display">404</h1>
      <p className="text-3xl">Page Not Found</p>
      <Link to="/" className="text-xl text-secondary-900 hover:underline">
        Go Home
      </Link>
    </main>
  );
}
