import { useQueryClient } from "@tanstack/react-query";
import { createContext, startTransition, useCallback, useEffect, useMemo, useRef, useState, type ReactNode } from "react";
import type { Role } from "../api/clientEnvironment";
import type { AuthService, Credentials } from "./AuthService";
import type { AccountRecord, SessionStoreAccess } from "./sessionAccess";

export interface AuthContextValue {
  organization: AccountRecord | null;
  emergencyRoom: AccountRecord | null;
  isLoading: boolean;
  isInitialized: boolean;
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
}

const STARTING: AuthView = { organization: null, emergencyRoom: null, isLoading: true, isInitialized: false };

export interface AuthProviderProps {
  authService: AuthService;
  session: SessionStoreAccess;
  showErrorText(text: string): void;
  children: ReactNode;
}

function viewOfSession(session: SessionStoreAccess): AuthView {
  const { accessToken, authType, organization, emergencyRoom } = session.getState();
  if (!accessToken || !authType) return { ...STARTING, isLoading: false, isInitialized: true };
  return {
    organization: authType === "organization" ? organization : null,
    emergencyRoom: authType === "emergency_room" ? emergencyRoom : null,
    isLoading: false,
    isInitialized: true,
  };
}

export function AuthProvider({ authService, session, showErrorText, children }: AuthProviderProps) {
  const queryClient = useQueryClient();
  const [view, setView] = useState<AuthView>(STARTING);
  const navigator = useRef<Navigate | null>(null);
  const started = useRef(false);

  useEffect(() => {
    if (started.current) return;
    started.current = true;
    // A stored session is trusted without asking the service; the 401 rule proves it later.
    setView(viewOfSession(session));
    const { accessToken, authType } = session.getState();
    if (accessToken && authType) authService.startTokenRefresh();
  }, [authService, session]);

  const go = useCallback((path: string) => navigator.current?.(path), []);
  const setLoading = useCallback((isLoading: boolean) => setView((current) => ({ ...current, isLoading })), []);

  const signedIn = useCallback(
    (role: Role, record: AccountRecord, accessToken: string, refreshToken: string) => {
      const store = session.getState();
      store.setTokens(accessToken, refreshToken);
      if (role === "organization") store.setOrganization(record);
      else store.setEmergencyRoom(record);
      // Keeps one signed-in record: a sign-in of the other role replaces the previous account.
      store.replaceFields(role === "organization" ? { emergencyRoom: null } : { organization: null });
      store.setAuthType(role);
      setView({
        organization: role === "organization" ? record : null,
        emergencyRoom: role === "emergency_room" ? record : null,
        isLoading: false,
        isInitialized: true,
      });
    },
    [session],
  );

  const loginOrganization = useCallback(
    async (credentials: Credentials) => {
      setLoading(true);
      try {
        const data = await authService.loginOrganization(credentials);
        signedIn("organization", data.organization, data.accessToken, data.refreshToken);
      } catch (failure) {
        setView((current) => ({ ...current, organization: null, isLoading: false }));
        throw failure;
      }
      go("/home");
    },
    [authService, go, setLoading, signedIn],
  );

  const loginEmergencyRoom = useCallback(
    async (credentials: Credentials) => {
      setLoading(true);
      try {
        const data = await authService.loginEmergencyRoom(credentials);
        signedIn("emergency_room", data.emergencyRoom, data.accessToken, data.refreshToken);
      } catch (failure) {
        setView((current) => ({ ...current, emergencyRoom: null, isLoading: false }));
        showErrorText((failure as { message?: string } | null)?.message ?? "");
        throw failure;
      }
      go("/er/reports");
    },
    [authService, go, setLoading, showErrorText, signedIn],
  );

  const logout = useCallback(async () => {
    setLoading(true);
    try {
      await authService.logout();
      session.getState().clearAuth();
      queryClient.clear();
      // The router moves in a transition; leaving the records in the same one keeps the role guard
      // of the screen being left from sending the user to a sign-in first.
      startTransition(() => {
        setView((current) => ({ ...current, organization: null, emergencyRoom: null }));
        go("/");
      });
    } finally {
      setLoading(false);
    }
  }, [authService, go, queryClient, session, setLoading]);

  const refreshAuth = useCallback(async () => {
    setLoading(true);
    try {
      const role = session.getState().authType;
      if (!role) return;
      const profile = await authService.initialize();
      const store = session.getState();
      if (role === "organization" && profile?.organization) {
        store.setOrganization(profile.organization);
        setView((current) => ({ ...current, organization: profile.organization ?? null, emergencyRoom: null }));
      } else if (role === "emergency_room" && profile?.emergencyRoom) {
        store.setEmergencyRoom(profile.emergencyRoom);
        setView((current) => ({ ...current, emergencyRoom: profile.emergencyRoom ?? null, organization: null }));
      }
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
