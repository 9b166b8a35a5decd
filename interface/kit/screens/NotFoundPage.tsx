import { Link } from "react-router";

// Fixed English in both languages.
export function NotFoundPage() {
  return (
    <div className="flex min-h-screen flex-col items-center justify-center text-neutral-800">
      <h1 className="text-display">404</h1>
      <p className="text-3xl">Page Not Found</p>
      <Link to="/" className="text-xl text-secondary-900 hover:underline">
        Go Home
      </Link>
    </div>
  );
}
