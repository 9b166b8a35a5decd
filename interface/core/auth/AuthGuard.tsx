import type { ReactNode } from "react";
import { LoadingOverlay } from "../../kit/screens";
import { useAuth } from "./useAuth";

export interface AuthGuardProps {
  children: ReactNode;
  fallback?: ReactNode;
}

// Nothing is shown before the session is known; later the overlay covers screens that stay
// mounted beneath it. A sign-in is left uncovered: its card shows the attempt in words, and a
// veil over it would leave the user a near-white window for as long as the service takes.
export function AuthGuard({ children, fallback }: AuthGuardProps) {
  const { isInitialized, isLoading, isSigningIn } = useAuth();
  const overlay = fallback ?? <LoadingOverlay />;
  if (!isInitialized) return overlay;
  return (
    <>
      {children}
      {isLoading && !isSigningIn ? overlay : null}
    </>
  );
}
