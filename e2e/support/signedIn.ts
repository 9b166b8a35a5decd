import type { Page } from "playwright-core";
import { callService } from "./serviceApi";

export type Role = "organization" | "emergency_room";

const AREA: Record<Role, string> = { organization: "/api/organization", emergency_room: "/api/emergency-room" };

/** The session as the interface keeps it in the page's local storage. */
export interface StoredSession {
  accessToken: string;
  refreshToken: string;
  organization: unknown;
  emergencyRoom: unknown;
  authType: Role;
}

export const SESSION_ENTRY = "auth-storage";

interface SignInData {
  accessToken: string;
  refreshToken: string;
  organization?: unknown;
  emergencyRoom?: unknown;
}

/**
 * Signs the account in at the service's own API and stores the session the way the interface
 * stores its own, so the page's next load of a workspace screen opens signed in. For flows that
 * test something else than signing in: the sign-in screen, its drawing and the landing screen
 * behind it cost each flow a good deal of processor time, and the sign-in flows test them.
 */
export async function startSignedIn(
  page: Page,
  { siteUrl, serviceUrl }: { siteUrl: string; serviceUrl: string },
  role: Role,
  account: { userName: string; password: string },
): Promise<StoredSession> {
  const answer = await callService<SignInData>(serviceUrl, "POST", `${AREA[role]}/auth/login`, {
    body: { userName: account.userName, password: account.password },
  });
  const data = answer.body?.data;
  if (answer.status !== 200 || !data?.accessToken || !data.refreshToken)
    throw new Error(`${account.userName} could not sign in at the service: ${answer.status}`);
  const session: StoredSession = {
    accessToken: data.accessToken,
    refreshToken: data.refreshToken,
    organization: role === "organization" ? (data.organization ?? null) : null,
    emergencyRoom: role === "emergency_room" ? (data.emergencyRoom ?? null) : null,
    authType: role,
  };
  // An empty document of the site's origin: the entry is written there without loading the
  // interface, whose first load would read a session not yet stored.
  const blank = `${siteUrl}/__signed-in-start`;
  await page.route(blank, (route) =>
    route.fulfill({ contentType: "text/html", body: "<!doctype html><title></title>" }),
  );
  try {
    await page.goto(blank);
    await page.evaluate(([key, entry]) => localStorage.setItem(key, entry), [
      SESSION_ENTRY,
      JSON.stringify({ state: session, version: 0 }),
    ] as const);
  } finally {
    await page.unroute(blank);
  }
  return session;
}
