import { QueryClientProvider, type QueryClient } from "@tanstack/react-query";
import { BrowserRouter } from "react-router";
import { NotificationHost } from "../kit/notifications/NotificationHost";
import { ErrorBoundary } from "../kit/screens/ErrorBoundary";
import { AuthGuard } from "../core/auth/AuthGuard";
import { AuthNavigator } from "../core/auth/AuthNavigator";
import { AuthProvider } from "../core/auth/AuthProvider";
import { authService } from "../core/auth/sharedAuthService";
import { useSessionStore } from "../core/session";
import { stopWatchingArrivals } from "../emergency_room/arrivals/runningWatch";
import { AuthenticatedRoutes } from "./AuthenticatedRoutes";

export function App({ queryClient }: { queryClient: QueryClient }) {
  return (
    <ErrorBoundary>
      <QueryClientProvider client={queryClient}>
        <AuthProvider authService={authService} session={useSessionStore} stopAccountWork={stopWatchingArrivals}>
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
