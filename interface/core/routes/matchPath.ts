// Route matching of the route table: letter case ignored, one optional trailing "/", URI-decoded.
export function normalizePath(path: string): string {
  let decoded = path;
  try {
    decoded = decodeURIComponent(path);
  } catch {
    // A malformed escape matches no route but must not break the table.
  }
  const trimmed = decoded.endsWith("/") ? decoded.slice(0, -1) : decoded;
  return (trimmed === "" ? "/" : trimmed).toLowerCase();
}

export function pathMatches(path: string, routePath: string): boolean {
  return normalizePath(path) === normalizePath(routePath);
}
