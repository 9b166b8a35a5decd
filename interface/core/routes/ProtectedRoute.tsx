import { useEffect, type ReactNode } from "react";
import { useLocation, useNavigate } from "react-router";
import type { Role } from "../session";
import { loginPathForRole, mustRedirect } from "../auth/accessRules";
import { useAuth } from "../auth/useAuth";
import { useSessionEndedHere } from "../auth/useSessionEndedHere";

export interface ProtectedRouteProps {
  role: Role;
  children: ReactNode;
}

// Keeps a workspace screen to its role. Besides the access rule, a missing record of the required
// role also leads to its sign-in: the route table matches "/ER/REPORTS" while the rule does not.
export function ProtectedRoute({ role, children }: ProtectedRouteProps) {
  const { isInitialized, organization, emergencyRoom } = useAuth();
  const { pathname } = useLocation();
  const navigate = useNavigate();
  const record = role === "organization" ? organization : emergencyRoom;
  const sessionEndedHere = useSessionEndedHere();

  useEffect(() => {
    if (sessionEndedHere(pathname, Boolean(organization || emergencyRoom))) return;
    if (isInitialized && (mustRedirect(pathname, organization, emergencyRoom) || !record)) {
      void navigate(loginPathForRole(role));
    }
  }, [isInitialized, pathname, organization, emergencyRoom, record, role, navigate, sessionEndedHere]);

  return isInitialized && record ? children : null;
}
