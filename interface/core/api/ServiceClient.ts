import ky, { type KyInstance, type KyResponse } from "ky";
import { isTokenPair, requestTokenPair } from "./refreshTokenPair";
import type { ClientEnvironment } from "./clientEnvironment";

export type QueryParameters = Record<string, string>;

const TIMEOUT_MS = 30_000;
const REPEAT_TIMEOUT_MS = 10_000;
const RETRY_STATUSES = [408, 413, 429, 500, 502, 503, 504];
const WAIT_FROM_ANSWER_STATUSES = [413, 429, 503];
// ky's own defaults leave out POST and PATCH.
const RETRY_METHODS = ["get", "put", "post", "delete", "patch"];
const REPEAT_RETRY_METHODS = ["get", "put", "delete"];

// One client per service area; everything about the session is read at each attempt.
export class ServiceClient {
  private readonly http: KyInstance;

  constructor(
    prefix: string,
    private readonly environment: ClientEnvironment,
  ) {
    const areaRoot = environment.baseUrl + (prefix.endsWith("/") ? prefix : `${prefix}/`);
    this.http = ky.create({
      prefixUrl: areaRoot,
      timeout: TIMEOUT_MS,
      retry: {
        limit: 2,
        methods: RETRY_METHODS,
        statusCodes: RETRY_STATUSES,
        afterStatusCodes: WAIT_FROM_ANSWER_STATUSES,
      },
      hooks: {
        beforeRequest: [(request) => this.setHeaders(request)],
        afterResponse: [(request, _options, response) => this.cureUnauthorized(request, response)],
      },
    });
  }

  get<T = unknown>(path: string, query?: QueryParameters): Promise<T> {
    return this.send<T>("get", path, query);
  }

  post<T = unknown>(path: string, body?: unknown, query?: QueryParameters): Promise<T> {
    return this.send<T>("post", path, query, body);
  }

  put<T = unknown>(path: string, body?: unknown, query?: QueryParameters): Promise<T> {
    return this.send<T>("put", path, query, body);
  }

  patch<T = unknown>(path: string, body?: unknown, query?: QueryParameters): Promise<T> {
    return this.send<T>("patch", path, query, body);
  }

  delete<T = unknown>(path: string, query?: QueryParameters): Promise<T> {
    return this.send<T>("delete", path, query);
  }

  private send<T>(method: string, path: string, query?: QueryParameters, body?: unknown): Promise<T> {
    return this.http(path, {
      method,
      searchParams: query,
      ...(body === undefined ? {} : { json: body }),
    }).json<T>();
  }

  private setHeaders(request: Request): void {
    const headers = request.headers;
    for (const name of ["Content-Type", "Accept", "appLanguage", "Authorization"]) headers.delete(name);
    headers.set("Content-Type", "application/json");
    headers.set("Accept", "application/json");
    const language = this.environment.language();
    if (language === "ar" || language === "en") headers.set("appLanguage", language);
    const { accessToken } = this.environment.session.read();
    if (accessToken) headers.set("Authorization", `Bearer ${accessToken}`);
  }

  // One refresh and one repeat per call that meets a 401; a 401 that cannot be cured clears the session.
  private async cureUnauthorized(request: Request, response: KyResponse): Promise<Response> {
    if (response.status !== 401) return response;
    const session = this.environment.session;
    const { refreshToken, authType } = session.read();
    if (!refreshToken) {
      session.clear();
      return response;
    }
    const pair = await requestTokenPair(this.environment, authType, refreshToken);
    if (!isTokenPair(pair)) {
      session.clear();
      return response;
    }
    session.replaceTokens(pair);
    request.headers.set("Authorization", `Bearer ${pair.accessToken}`);
    try {
      return await ky(request, {
        timeout: REPEAT_TIMEOUT_MS,
        retry: {
          limit: 2,
          methods: REPEAT_RETRY_METHODS,
          statusCodes: RETRY_STATUSES,
          afterStatusCodes: WAIT_FROM_ANSWER_STATUSES,
        },
      });
    } catch {
      session.clear();
      return response;
    }
  }
}
