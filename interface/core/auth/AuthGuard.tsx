import type { ReactNode } from "react";
import { LoadingOverlay } from "../../kit/screens";
import { useAuth } from "./useAuth";

export interface AuthGuardProps {
  children: ReactNode;
  fallback?: ReactNode;
}

// Nothing is shown before the session is known; later the overlay covers screens that stay
// mounted beneath it, so a form keeps what it holds through a sign-in attempt.
export function AuthGuard({ children, fallback }: AuthGuardProps) {
  const { isInitialized, isLoading } = useAuth();
  const overlay = fallback ?? <LoadingOverlay />;
  if (!isInitialized) return overlay;
  return (
    <>
      {children}
      {isLoading ? overlay : null}
    </>
  );
}
