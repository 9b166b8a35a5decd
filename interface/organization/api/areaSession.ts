import { organizationCall, organizationClient, type ApiEnvelope } from "../../core";
import { authService } from "../../core/auth/sharedAuthService";
import { useSessionStore } from "../../core/session";
import { createOrganizationSession, type OrganizationCredentials } from "../organizationSession";

export const areaSessionCalls = {
  // A 401 here refuses the area's own credentials or token; curing it with the signed-in
  // session's refresh would sign that session out when the cure fails.
  login: (credentials: OrganizationCredentials) =>
    organizationCall(
      organizationClient.post("login", credentials, undefined, { refreshOnUnauthorized: false }),
      "Login failed",
    ),
  refreshAccessToken: (refreshToken: string) =>
    organizationCall(
      organizationClient.post<ApiEnvelope<{ accessToken: string; refreshToken: string }>>(
        "refresh-token",
        { refreshToken },
        undefined,
        { refreshOnUnauthorized: false },
      ),
      "Failed to refresh token",
    ),
};

export const areaSession = createOrganizationSession({
  auth: authService,
  session: useSessionStore,
  signIn: areaSessionCalls.login,
  reloadAt: (path) => window.location.assign(path),
});
