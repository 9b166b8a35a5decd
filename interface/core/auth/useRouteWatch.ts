import { useEffect } from "react";
import { useLocation, useNavigate } from "react-router";
import { homePathForRole, loginPathForRole, mustRedirect, roleForPath } from "./accessRules";
import { useAuth } from "./useAuth";
import { useSessionEndedHere } from "./useSessionEndedHere";

// Applies the access rules whenever the address or the session changes.
export function useRouteWatch(): void {
  const { isInitialized, organization, emergencyRoom } = useAuth();
  const { pathname } = useLocation();
  const navigate = useNavigate();
  const sessionEndedHere = useSessionEndedHere();

  useEffect(() => {
    if (sessionEndedHere(pathname, Boolean(organization || emergencyRoom))) return;
    if (!isInitialized) return;
    if (pathname === "/") {
      if (organization) void navigate(homePathForRole("organization"));
      else if (emergencyRoom) void navigate(homePathForRole("emergency_room"));
      return;
    }
    const role = roleForPath(pathname);
    if (!role) return;
    if (mustRedirect(pathname, organization, emergencyRoom)) void navigate(loginPathForRole(role));
  }, [isInitialized, pathname, organization, emergencyRoom, navigate, sessionEndedHere]);
}
