import { useQueryClient } from "@tanstack/react-query";
import {
  createContext,
  useCallback,
  useEffect,
  useMemo,
  useRef,
  useState,
  useSyncExternalStore,
  type ReactNode,
} from "react";
import { hasSession, type Role, type SessionStore } from "../session";
import { homePathForRole } from "./accessRules";
import type { AuthService, Credentials } from "./AuthService";
import type { AccountRecord, SessionStoreAccess } from "./sessionAccess";
import { followSessionEnd } from "./sessionEnd";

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

export interface AuthProviderProps {
  authService: AuthService;
  session: SessionStoreAccess;
  /** Stops the work that runs for the signed-in account in the background, when the account goes. */
  stopAccountWork?: () => void;
  children: ReactNode;
}

const NOBODY = { organization: null, emergencyRoom: null };

// Only the stored role's record counts; the other may linger in the store from an earlier account.
function recordsOf(state: SessionStore): Pick<AuthContextValue, "organization" | "emergencyRoom"> {
  if (!hasSession(state)) return NOBODY;
  return {
    organization: state.authType === "organization" ? state.organization : null,
    emergencyRoom: state.authType === "emergency_room" ? state.emergencyRoom : null,
  };
}

const doNothing = () => {};

export function AuthProvider({ authService, session, stopAccountWork = doNothing, children }: AuthProviderProps) {
  const queryClient = useQueryClient();
  const stored = useSyncExternalStore(session.subscribe, session.getState);
  const [isInitialized, setInitialized] = useState(false);
  const [isBusy, setBusy] = useState(false);
  const [isSigningIn, setSigningIn] = useState(false);
  const navigator = useRef<Navigate | null>(null);
  const started = useRef(false);
  const go = useCallback((path: string) => navigator.current?.(path), []);
  const isLoading = !isInitialized || isBusy;

  // Start-up comes after the first drawing, once per interface start: nothing is decided before it.
  useEffect(() => {
    if (started.current) return;
    started.current = true;
    authService.resume();
    setInitialized(true);
  }, [authService]);

  useEffect(
    () => followSessionEnd(session, { stopAccountWork, clearCache: () => queryClient.clear(), goTo: go }),
    [session, stopAccountWork, queryClient, go],
  );

  const signIn = useCallback(
    async (role: Role, credentials: Credentials) => {
      setBusy(true);
      setSigningIn(true);
      try {
        await authService.signIn(role, credentials);
      } finally {
        setBusy(false);
        setSigningIn(false);
      }
      go(homePathForRole(role));
    },
    [authService, go],
  );

  const loginOrganization = useCallback((credentials: Credentials) => signIn("organization", credentials), [signIn]);
  const loginEmergencyRoom = useCallback((credentials: Credentials) => signIn("emergency_room", credentials), [signIn]);

  // The session's end takes the user to the landing page; the service hears of it meanwhile.
  const logout = useCallback(async () => void authService.logout(), [authService]);

  const refreshAuth = useCallback(async () => {
    setBusy(true);
    try {
      await authService.reloadAccount();
    } catch (failure) {
      console.error("The signed-in account could not be reloaded:", (failure as Error | null)?.message);
    } finally {
      setBusy(false);
    }
  }, [authService]);

  const records = useMemo(() => (isInitialized ? recordsOf(stored) : NOBODY), [isInitialized, stored]);
  const value = useMemo<AuthContextValue>(
    () => ({
      ...records,
      isLoading,
      isInitialized,
      isSigningIn,
      loginOrganization,
      loginEmergencyRoom,
      logout,
      refreshAuth,
    }),
    [records, isLoading, isInitialized, isSigningIn, loginOrganization, loginEmergencyRoom, logout, refreshAuth],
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
