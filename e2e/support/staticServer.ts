import { createReadStream, statSync } from "node:fs";
import { createServer, type Server } from "node:http";
import { extname, resolve, sep } from "node:path";

export const STATIC_HOST = "127.0.0.1";
export const STATIC_PORT = 4173;

const contentTypes: Record<string, string> = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".json": "application/json",
  ".svg": "image/svg+xml",
  ".png": "image/png",
  ".jpg": "image/jpeg",
  ".jpeg": "image/jpeg",
  ".ico": "image/vnd.microsoft.icon",
  ".ttf": "font/ttf",
  ".woff2": "font/woff2",
};

export interface StaticServer {
  url: string;
  close(): Promise<void>;
}

function isFile(path: string): boolean {
  try {
    return statSync(path).isFile();
  } catch {
    return false;
  }
}

// The file a request names, or the page itself for any path the folder does not
// hold, as the desktop host answers so that every route of the interface loads.
function fileFor(root: string, requestUrl: string): string {
  let path: string;
  try {
    path = decodeURIComponent(new URL(requestUrl, "http://localhost").pathname);
  } catch {
    path = "/";
  }
  const candidate = resolve(root, `.${path}`);
  const inside = candidate === root || candidate.startsWith(root + sep);
  return inside && isFile(candidate) ? candidate : resolve(root, "index.html");
}

/**
 * Serves a built folder on 127.0.0.1:4173, the origin the local service allows,
 * until closed; port 0 picks a free port for pages that never call the service.
 */
export async function serveFolder(folder: string, port = STATIC_PORT): Promise<StaticServer> {
  const root = resolve(folder);
  if (!isFile(resolve(root, "index.html"))) throw new Error(`${root} holds no index.html; build it first`);
  const server: Server = createServer((request, response) => {
    const file = fileFor(root, request.url ?? "/");
    response.writeHead(200, {
      "Content-Type": contentTypes[extname(file)] ?? "application/octet-stream",
      "Cache-Control": "no-store",
    });
    if (request.method === "HEAD") {
      response.end();
      return;
    }
    createReadStream(file).pipe(response);
  });
  await new Promise<void>((done, fail) => {
    server.once("error", fail);
    server.listen(port, STATIC_HOST, () => done());
  });
  const { port: boundPort } = server.address() as { port: number };
  return {
    url: `http://${STATIC_HOST}:${boundPort}`,
    close: () =>
      new Promise<void>((done) => {
        server.closeAllConnections();
        server.close(() => done());
      }),
  };
}
