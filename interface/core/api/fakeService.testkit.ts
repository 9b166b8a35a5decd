import { vi } from "vitest";
import type { Role, SessionPort, SessionSnapshot, TokenPair } from "./clientEnvironment";

export const BASE = "http://service.test";

export type Answer =
  // `after`: the answer is held until the promise settles, as a slow service would hold it.
  | { status: number; body?: unknown; headers?: Record<string, string>; after?: Promise<unknown> }
  | "hang"
  | "network-error";

export interface SeenRequest {
  method: string;
  url: string;
  path: string;
  headers: Record<string, string>;
  body: string;
  at: number;
}

const STATUS_TEXT: Record<number, string> = {
  200: "OK",
  204: "No Content",
  400: "Bad Request",
  401: "Unauthorized",
  404: "Not Found",
  409: "Conflict",
  413: "Payload Too Large",
  429: "Too Many Requests",
  500: "Internal Server Error",
  503: "Service Unavailable",
};

export function envelope(data: unknown) {
  return { success: true, data, meta: { timestamp: "2025-01-01T00:00:00Z", requestId: "r" } };
}

/** A page of a paged list, as the list routes answer it. */
export function page(data: unknown[], totalPages: number, totalCount: number): Answer {
  return {
    status: 200,
    body: {
      ...envelope(data),
      meta: { timestamp: "t", requestId: "r", pagination: { total_pages: totalPages, total_count: totalCount } },
    },
  };
}

/** The service declining with its own words, as a busy one does. */
export const refused = (message: string): Answer => ({
  status: 200,
  body: { success: false, data: null, error: { message, code: "BUSY", statusCode: 503 }, meta: {} },
});

// Intercepts fetch: every request must have a scripted answer, or the test fails loudly.
export function fakeService() {
  const seen: SeenRequest[] = [];
  const scripts = new Map<string, Answer[]>();

  async function handle(input: RequestInfo | URL, init?: RequestInit): Promise<Response> {
    const request = input instanceof Request ? input : new Request(input, init);
    const url = new URL(request.url);
    const key = `${request.method} ${url.pathname}`;
    seen.push({
      method: request.method,
      url: request.url,
      path: url.pathname,
      headers: Object.fromEntries(request.headers.entries()),
      body: await request.text(),
      at: Date.now(),
    });
    const answer = scripts.get(key)?.shift();
    if (!answer) throw new Error(`unexpected request ${key}`);
    if (answer === "network-error") throw new TypeError("fetch failed");
    if (answer === "hang") {
      return new Promise((_resolve, reject) =>
        request.signal.addEventListener("abort", () => reject(request.signal.reason)),
      );
    }
    if (answer.after) await answer.after;
    const text = answer.body === undefined ? "" : JSON.stringify(answer.body);
    return new Response(answer.status === 204 ? null : text, {
      status: answer.status,
      statusText: STATUS_TEXT[answer.status] ?? "",
      headers: answer.headers,
    });
  }

  vi.stubGlobal("fetch", vi.fn(handle));

  return {
    seen,
    answer(method: string, path: string, ...answers: Answer[]) {
      scripts.set(`${method} ${path}`, [...(scripts.get(`${method} ${path}`) ?? []), ...answers]);
    },
    requestsTo(path: string) {
      return seen.filter((request) => request.path === path);
    },
  };
}

export function memorySession(initial: Partial<SessionSnapshot> = {}) {
  const state: SessionSnapshot = { accessToken: null, refreshToken: null, authType: null, ...initial };
  const port: SessionPort & { state: SessionSnapshot; clears: number } = {
    state,
    clears: 0,
    read: () => ({ ...state }),
    replaceTokens(pair: TokenPair) {
      state.accessToken = pair.accessToken;
      state.refreshToken = pair.refreshToken;
    },
    clear() {
      port.clears += 1;
      state.accessToken = null;
      state.refreshToken = null;
      state.authType = null;
    },
  };
  return port;
}

export function signedIn(role: Role = "organization") {
  return memorySession({ accessToken: "access-1", refreshToken: "refresh-1", authType: role });
}

// Runs the fake clock far enough for every retry and time-out to play out,
// and reports how the call ended.
export async function settle<T>(call: Promise<T>, ms = 120_000) {
  const outcome = call.then(
    (value) => ({ value, error: undefined as unknown }),
    (error: unknown) => ({ value: undefined, error }),
  );
  await vi.advanceTimersByTimeAsync(ms);
  return outcome;
}
