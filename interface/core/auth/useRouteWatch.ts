import { useEffect } from "react";
import { useLocation, useNavigate } from "react-router";
import { homePathForRole, loginPathForRole, mustRedirect, roleForPath } from "./accessRules";
import { useAuth } from "./useAuth";

// Applies the access rules whenever the address or the session changes.
export function useRouteWatch(): void {
  const { isInitialized, organization, emergencyRoom } = useAuth();
  const { pathname } = useLocation();
  const navigate = useNavigate();

  useEffect(() => {
    if (!isInitialized) return;
    if (pathname === "/") {
      if (organization) void navigate(homePathForRole("organization"));
      else if (emergencyRoom) void navigate(homePathForRole("emergency_room"));
      return;
    }
    const role = roleForPath(pathname);
    if (!role) return;
    if (mustRedirect(pathname, organization, emergencyRoom)) void navigate(loginPathForRole(role));
  }, [isInitialized, pathname, organization, emergencyRoom, navigate]);
}
