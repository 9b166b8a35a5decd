import ky, { isHTTPError, type BeforeRetryState, type HTTPError, type KyInstance, type KyResponse } from "ky";
import { isEnvelope } from "./envelope";
import { isTokenPair, requestTokenPair } from "./refreshTokenPair";
import type { ClientEnvironment, SessionPort } from "./clientEnvironment";

export type QueryParameters = Record<string, string>;

export interface CallOptions {
  /** False for the sign-in calls: there a 401 refuses the credentials, it is no expired token. */
  refreshOnUnauthorized?: boolean;
  /** The session the call acts for; the signed-in one unless given. */
  session?: SessionPort;
}

const TIMEOUT_MS = 30_000;
const REPEAT_TIMEOUT_MS = 10_000;
const RETRY_STATUSES = [408, 413, 429, 500, 502, 503, 504];
// The service may have committed a POST that failed with a 500 or lost its answer on the way back;
// sending it again could create the record twice.
const POST_RETRY_STATUSES = [408, 413, 429, 502, 503, 504];
const WAIT_FROM_ANSWER_STATUSES = [413, 429, 503];
// ky's own defaults leave out POST and PATCH.
const RETRY_METHODS = ["get", "put", "post", "delete", "patch"];
const REPEAT_RETRY_METHODS = ["get", "put", "delete"];

function retryFor(method: string) {
  return {
    limit: 2,
    methods: RETRY_METHODS,
    statusCodes: method === "post" ? POST_RETRY_STATUSES : RETRY_STATUSES,
    afterStatusCodes: WAIT_FROM_ANSWER_STATUSES,
  };
}

// ky retries every failure without an answer; a POST's ends here, after ky's first wait.
function stopPostRetryWithoutAnswer({ request, error }: BeforeRetryState): void {
  if (request.method === "POST" && !isHTTPError(error)) throw error;
}

/** A refused answer's own words, when its body is an envelope that gives them. */
export type ServiceRefusal = HTTPError & { serviceMessage?: string };

// The failure keeps its rejected-answer text; the service's words go beside it, so a screen can
// tell the user why ("The user name is already taken") instead of a status code and an address.
async function keepServiceMessage(error: HTTPError): Promise<HTTPError> {
  try {
    const body: unknown = await error.response.clone().json();
    const message = isEnvelope(body) ? body.error?.message : undefined;
    if (typeof message === "string" && message.trim() !== "") (error as ServiceRefusal).serviceMessage = message;
  } catch {
    // Not JSON, or no body: the rejected-answer text is all there is.
  }
  return error;
}

// The words of a failure are the kit's, which every dialog shares; screens also take them from here.
export { failureMessage } from "../../kit/notifications/failureMessage";

// One client per service area; everything about the session is read at each attempt.
export class ServiceClient {
  private readonly http: KyInstance;

  constructor(
    prefix: string,
    private readonly environment: ClientEnvironment,
  ) {
    const areaRoot = environment.baseUrl + (prefix.endsWith("/") ? prefix : `${prefix}/`);
    this.http = ky.create({ prefixUrl: areaRoot, timeout: TIMEOUT_MS });
  }

  get<T = unknown>(path: string, query?: QueryParameters, options?: CallOptions): Promise<T> {
    return this.send<T>("get", path, query, undefined, options);
  }

  post<T = unknown>(path: string, body?: unknown, query?: QueryParameters, options?: CallOptions): Promise<T> {
    return this.send<T>("post", path, query, body, options);
  }

  put<T = unknown>(path: string, body?: unknown, query?: QueryParameters, options?: CallOptions): Promise<T> {
    return this.send<T>("put", path, query, body, options);
  }

  patch<T = unknown>(path: string, body?: unknown, query?: QueryParameters, options?: CallOptions): Promise<T> {
    return this.send<T>("patch", path, query, body, options);
  }

  delete<T = unknown>(path: string, query?: QueryParameters, options?: CallOptions): Promise<T> {
    return this.send<T>("delete", path, query, undefined, options);
  }

  private send<T>(
    method: string,
    path: string,
    query: QueryParameters | undefined,
    body: unknown,
    { refreshOnUnauthorized = true, session = this.environment.session }: CallOptions = {},
  ): Promise<T> {
    return this.http(path, {
      method,
      searchParams: query,
      retry: retryFor(method),
      ...(body === undefined ? {} : { json: body }),
      hooks: {
        beforeRequest: [(request) => this.setHeaders(request, session)],
        beforeRetry: [stopPostRetryWithoutAnswer],
        beforeError: [keepServiceMessage],
        afterResponse: refreshOnUnauthorized
          ? [(request, _options, response) => this.cureUnauthorized(request, response, session)]
          : [],
      },
    }).json<T>();
  }

  private setHeaders(request: Request, session: SessionPort): void {
    const headers = request.headers;
    for (const name of ["Content-Type", "Accept", "appLanguage", "Authorization"]) headers.delete(name);
    headers.set("Content-Type", "application/json");
    headers.set("Accept", "application/json");
    const language = this.environment.language();
    if (language === "ar" || language === "en") headers.set("appLanguage", language);
    const { accessToken } = session.read();
    if (accessToken) headers.set("Authorization", `Bearer ${accessToken}`);
  }

  // One refresh and one repeat per call that meets a 401; a 401 that cannot be cured clears the session.
  private async cureUnauthorized(request: Request, response: KyResponse, session: SessionPort): Promise<Response> {
    if (response.status !== 401) return response;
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
