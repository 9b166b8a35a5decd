import type { Role } from "../session";

export function homePathForRole(role: unknown): string {
  if (role === "organization") return "/home";
  if (role === "emergency_room") return "/er/reports";
  return "/";
}

export function loginPathForRole(role: unknown): string {
  if (role === "organization") return "/login";
  if (role === "emergency_room") return "/er/login";
  return "/";
}

// Exact, case-sensitive prefixes: these rules see the path as the address bar holds it.
export function roleForPath(path: string): Role | null {
  if (path.startsWith("/er/")) return "emergency_room";
  if (path.startsWith("/login")) return "organization";
  return null;
}

const NEVER_REDIRECTED = new Set(["/", "/login", "/er/login"]);

export function mustRedirect(path: string, organization: unknown, emergencyRoom: unknown): boolean {
  if (NEVER_REDIRECTED.has(path)) return false;
  if (path.startsWith("/er/")) return !emergencyRoom;
  return !organization;
}
