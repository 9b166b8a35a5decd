import { QueryClientProvider, type QueryClient } from "@tanstack/react-query";
import { useEffect } from "react";
import { BrowserRouter } from "react-router";
import { NotificationHost } from "../kit/notifications/NotificationHost";
import { ErrorBoundary } from "../kit/screens/ErrorBoundary";
import { AuthGuard } from "../core/auth/AuthGuard";
import { AuthNavigator } from "../core/auth/AuthNavigator";
import { AuthProvider } from "../core/auth/AuthProvider";
import { authService } from "../core/auth/sharedAuthService";
import { AuthenticatedRoutes } from "./AuthenticatedRoutes";
import { clearCacheOnSignOut } from "./queryClient";
import { useSessionStore } from "../core/session";

export function App({ queryClient }: { queryClient: QueryClient }) {
  useEffect(() => clearCacheOnSignOut(useSessionStore, queryClient), [queryClient]);
  return (
    <ErrorBoundary>
      <QueryClientProvider client={queryClient}>
        <AuthProvider authService={authService} session={useSessionStore}>
          <BrowserRouter>
            <AuthNavigator />
            <AuthGuard>
              <AuthenticatedRoutes />
            </AuthGuard>
          </BrowserRouter>
        </AuthProvider>
      </QueryClientProvider>
      <NotificationHost />
    </ErrorBoundary>
  );
}
