import { Suspense } from "react";
import { ErrorBoundary } from "../kit/screens/ErrorBoundary";
import { LoadingOverlay } from "../kit/screens/LoadingOverlay";
import { useRouteWatch } from "../core/auth/useRouteWatch";
import { RouteTable } from "./RouteTable";

export function AuthenticatedRoutes() {
  useRouteWatch();
  return (
    <ErrorBoundary>
      <Suspense fallback={<LoadingOverlay />}>
        <RouteTable />
      </Suspense>
    </ErrorBoundary>
  );
}
