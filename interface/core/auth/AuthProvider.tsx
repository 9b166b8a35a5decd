import { useQueryClient } from "@tanstack/react-query";
import {
  createContext,
  startTransition,
  useCallback,
  useEffect,
  useMemo,
  useRef,
  useState,
  type ReactNode,
} from "react";
import { hasSession, type Role } from "../session";
import { homePathForRole } from "./accessRules";
import type { AuthService, Credentials } from "./AuthService";
import type { AccountRecord, SessionStoreAccess } from "./sessionAccess";

export interface AuthContextValue {
  organization: AccountRecord | null;
  emergencyRoom: AccountRecord | null;
  isLoading: boolean;
  isInitialized: boolean;
  /** Part of `isLoading`: a sign-in is on its way, and the sign-in card shows that itself. */
  isSigningIn: boolean;
  loginOrganization(credentials: Credentials): Promise<void>;
  loginEmergencyRoom(credentials: Credentials): Promise<void>;
  logout(): Promise<void>;
  refreshAuth(): Promise<void>;
}

type Navigate = (path: string) => void;

export const AuthContext = createContext<AuthContextValue | null>(null);
// The provider sits outside the router, so the router lends it its navigate function.
export const NavigatorRegistry = createContext<((navigate: Navigate) => () => void) | null>(null);

interface AuthView {
  organization: AccountRecord | null;
  emergencyRoom: AccountRecord | null;
  isLoading: boolean;
  isInitialized: boolean;
  isSigningIn: boolean;
}

const STARTING: AuthView = {
  organization: null,
  emergencyRoom: null,
  isLoading: true,
  isInitialized: false,
  isSigningIn: false,
};

export interface AuthProviderProps {
  authService: AuthService;
  session: SessionStoreAccess;
  children: ReactNode;
}

// The context shows the session as the store holds it; only the authentication service writes it.
function viewOfSession(session: SessionStoreAccess): AuthView {
  const state = session.getState();
  if (!hasSession(state)) return { ...STARTING, isLoading: false, isInitialized: true };
  return {
    organization: state.authType === "organization" ? state.organization : null,
    emergencyRoom: state.authType === "emergency_room" ? state.emergencyRoom : null,
    isLoading: false,
    isInitialized: true,
    isSigningIn: false,
  };
}

export function AuthProvider({ authService, session, children }: AuthProviderProps) {
  const queryClient = useQueryClient();
  const [view, setView] = useState<AuthView>(STARTING);
  const navigator = useRef<Navigate | null>(null);
  const started = useRef(false);

  useEffect(() => {
    if (started.current) return;
    started.current = true;
    authService.resume();
    setView(viewOfSession(session));
  }, [authService, session]);

  const go = useCallback((path: string) => navigator.current?.(path), []);
  const setLoading = useCallback((isLoading: boolean) => setView((current) => ({ ...current, isLoading })), []);

  const signIn = useCallback(
    async (role: Role, credentials: Credentials) => {
      setView((current) => ({ ...current, isLoading: true, isSigningIn: true }));
      try {
        await authService.signIn(role, credentials);
      } catch (failure) {
        const record = role === "organization" ? { organization: null } : { emergencyRoom: null };
        setView((current) => ({ ...current, ...record, isLoading: false, isSigningIn: false }));
        throw failure;
      }
      // Both roles use some of the same cache keys for different answers: nothing cached for the
      // previous account may be shown to this one.
      queryClient.clear();
      setView(viewOfSession(session));
      go(homePathForRole(role));
    },
    [authService, go, queryClient, session],
  );

  const loginOrganization = useCallback((credentials: Credentials) => signIn("organization", credentials), [signIn]);
  const loginEmergencyRoom = useCallback((credentials: Credentials) => signIn("emergency_room", credentials), [signIn]);

  const logout = useCallback(async () => {
    authService.logout();
    queryClient.clear();
    // The router moves in a transition; leaving the records in the same one keeps the role guard
    // of the screen being left from sending the user to a sign-in first.
    startTransition(() => {
      setView(viewOfSession(session));
      go("/");
    });
  }, [authService, go, queryClient, session]);

  const refreshAuth = useCallback(async () => {
    setLoading(true);
    try {
      if (await authService.reloadAccount()) setView(viewOfSession(session));
    } catch (failure) {
      console.error("The signed-in account could not be reloaded:", (failure as Error | null)?.message);
    } finally {
      setLoading(false);
    }
  }, [authService, session, setLoading]);

  const value = useMemo<AuthContextValue>(
    () => ({ ...view, loginOrganization, loginEmergencyRoom, logout, refreshAuth }),
    [view, loginOrganization, loginEmergencyRoom, logout, refreshAuth],
  );

  const registerNavigator = useCallback((navigate: Navigate) => {
    navigator.current = navigate;
    return () => {
      if (navigator.current === navigate) navigator.current = null;
    };
  }, []);

  return (
    <NavigatorRegistry.Provider value={registerNavigator}>
      <AuthContext.Provider value={value}>{children}</AuthContext.Provider>
    </NavigatorRegistry.Provider>
  );
}
