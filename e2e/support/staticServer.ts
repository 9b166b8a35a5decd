import { createReadStream, statSync } from "node:fs";
import { createServer, type Server } from "node:http";
import { extname, resolve, sep } from "node:path";

export const STATIC_HOST = "127.0.0.1";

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

/** A server whose address is known before the folder it serves is built. */
export interface SiteServer extends StaticServer {
  /** Serves the built folder from now on; until then every request is answered 503. */
  serve(folder: string): void;
}

/**
 * Listens on 127.0.0.1 (port 0 picks a free one) before there is anything to serve, so the
 * local service can be told the site's origin before the interface is pointed at the service.
 */
export async function openSite(port = 0): Promise<SiteServer> {
  let root: string | undefined;
  const server: Server = createServer((request, response) => {
    if (!root) {
      response.writeHead(503, { "Cache-Control": "no-store" }).end();
      return;
    }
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
    serve(folder: string) {
      const resolved = resolve(folder);
      if (!isFile(resolve(resolved, "index.html"))) throw new Error(`${resolved} holds no index.html; build it first`);
      root = resolved;
    },
    close: () =>
      new Promise<void>((done) => {
        server.closeAllConnections();
        server.close(() => done());
      }),
  };
}

/** Serves a built folder on 127.0.0.1 until closed; port 0 (the default) picks a free port. */
export async function serveFolder(folder: string, port = 0): Promise<StaticServer> {
  const site = await openSite(port);
  try {
    site.serve(folder);
  } catch (failure) {
    await site.close();
    throw failure;
  }
  return site;
}
