// @vitest-environment node
import { HTTPError, TimeoutError } from "ky";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { BASE, envelope, fakeService, memorySession, signedIn, settle, type Answer } from "./fakeService.testkit";
import { ServiceClient, failureMessage } from "./ServiceClient";
import type { SessionPort } from "./clientEnvironment";

const ORG = "/api/organization";
const ER = "/api/emergency-room";

function clientFor(prefix: string, session: SessionPort = memorySession(), language = "en") {
  return new ServiceClient(prefix, { baseUrl: BASE, session, language: () => language });
}

beforeEach(() => {
  vi.useFakeTimers({ now: new Date("2025-06-01T10:00:00Z") });
});

afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

describe("addresses", () => {
  it.each([
    [ORG, "", undefined, `${BASE}/api/organization/`],
    [`${ORG}/`, "", undefined, `${BASE}/api/organization/`],
    [`${ORG}/`, "profile", undefined, `${BASE}/api/organization/profile`],
    [ER, "emergency-cases/7", undefined, `${BASE}/api/emergency-room/emergency-cases/7`],
    [
      ER,
      "physicians",
      { page: "1", limit: "10", name: "a b&c" },
      `${BASE}/api/emergency-room/physicians?page=1&limit=10&name=a+b%26c`,
    ],
  ])("%s + %j with %j goes to %s", async (prefix, path, query, expected) => {
    const service = fakeService();
    service.answer("GET", new URL(expected).pathname, { status: 200, body: envelope([]) });
    await clientFor(prefix).get(path, query);
    expect(service.seen.map((request) => request.url)).toEqual([expected]);
  });
});

describe("headers", () => {
  it.each([
    ["ar", "ar"],
    ["en", "en"],
    ["fr", undefined],
    ["en-US", undefined],
  ])("language %s sends appLanguage %s", async (language, expected) => {
    const service = fakeService();
    service.answer("GET", `${ORG}/profile`, { status: 200, body: envelope({}) });
    await clientFor(ORG, memorySession(), language).get("profile");
    expect(service.seen[0].headers.applanguage).toBe(expected);
  });

  it("sends JSON headers on a call without body, and the bearer token only when there is one", async () => {
    const service = fakeService();
    service.answer("GET", `${ORG}/a`, { status: 200, body: envelope(1) });
    service.answer("GET", `${ORG}/b`, { status: 200, body: envelope(2) });
    await clientFor(ORG).get("a");
    await clientFor(ORG, signedIn()).get("b");
    const [anonymous, bearer] = service.seen;
    expect(anonymous.headers["content-type"]).toBe("application/json");
    expect(anonymous.headers.accept).toBe("application/json");
    expect(anonymous.headers.authorization).toBeUndefined();
    expect(bearer.headers.authorization).toBe("Bearer access-1");
  });

  it("serializes the JSON body and returns the parsed answer; 204 gives an empty text", async () => {
    const service = fakeService();
    service.answer("PATCH", `${ER}/emergency-cases/3`, { status: 200, body: envelope({ id: 3 }) });
    service.answer("DELETE", `${ER}/physicians/4`, { status: 204 });
    const client = clientFor(ER);
    await expect(client.patch("emergency-cases/3", { status: "WAITING_INSIDE" })).resolves.toEqual(envelope({ id: 3 }));
    await expect(client.delete("physicians/4")).resolves.toBe("");
    expect(JSON.parse(service.seen[0].body)).toEqual({ status: "WAITING_INSIDE" });
  });

  it("reads the language and the token anew on every attempt", async () => {
    const service = fakeService();
    const session = signedIn();
    let language = "ar";
    const client = new ServiceClient(ORG, { baseUrl: BASE, session, language: () => language });
    service.answer("GET", `${ORG}/profile`, { status: 503 }, { status: 200, body: envelope({}) });
    const call = client.get("profile");
    await vi.advanceTimersByTimeAsync(0);
    session.replaceTokens({ accessToken: "access-2", refreshToken: "refresh-2" });
    language = "en";
    await settle(call);
    expect(service.seen.map((request) => [request.headers.authorization, request.headers.applanguage])).toEqual([
      ["Bearer access-1", "ar"],
      ["Bearer access-2", "en"],
    ]);
  });
});

describe("retries", () => {
  it("retries a POST answered 503, 503, 200 after 300 and 600 ms", async () => {
    const service = fakeService();
    service.answer(
      "POST",
      `${ER}/physicians`,
      { status: 503 },
      { status: 503 },
      { status: 200, body: envelope({ id: 1 }) },
    );
    const start = Date.now();
    const { value } = await settle(clientFor(ER).post("physicians", { name: "x" }));
    expect(value).toEqual(envelope({ id: 1 }));
    expect(service.seen.map((request) => request.at - start)).toEqual([0, 300, 900]);
    expect(new Set(service.seen.map((request) => request.body))).toEqual(new Set(['{"name":"x"}']));
  });

  it("does not retry a 400 and fails with the rejected-answer text", async () => {
    const service = fakeService();
    service.answer("POST", `${ORG}/emergency-rooms`, { status: 400 });
    const { error } = await settle(clientFor(ORG).post("emergency-rooms", {}));
    expect(error).toBeInstanceOf(HTTPError);
    expect((error as Error).message).toBe(
      `Request failed with status code 400 Bad Request: POST ${BASE}/api/organization/emergency-rooms`,
    );
    expect(service.seen).toHaveLength(1);
  });

  it.each([
    [
      "an envelope with the service's words",
      { success: false, error: { message: "The user name is already taken", code: "CONFLICT", statusCode: 409 } },
      "The user name is already taken",
    ],
    ["an envelope without an error", { success: false }, null],
    [
      "an envelope with a blank message",
      { success: false, error: { message: "  ", code: "X", statusCode: 409 } },
      null,
    ],
    ["a body that is no envelope", ["taken"], null],
    ["no body", undefined, null],
  ])(
    "a refusal with %s keeps the rejected-answer text and gives the service's words only when there are any",
    async (_, body, words) => {
      const service = fakeService();
      service.answer("POST", `${ORG}/emergency-rooms`, { status: 409, body });
      const { error } = await settle(clientFor(ORG).post("emergency-rooms", {}));
      const rejected = `Request failed with status code 409 Conflict: POST ${BASE}/api/organization/emergency-rooms`;
      expect(error).toBeInstanceOf(HTTPError);
      expect((error as Error).message).toBe(rejected);
      expect(failureMessage(error)).toBe(words ?? rejected);
    },
  );

  it.each([
    ["an error", new Error("Request timed out"), "Request timed out"],
    [
      "a service error object",
      { message: "Invalid credentials", code: "AUTH", statusCode: 401 },
      "Invalid credentials",
    ],
    ["a text", "broken", "broken"],
    ["nothing", undefined, ""],
  ])("the words of a failure that is %s", (_, failure, words) => {
    expect(failureMessage(failure)).toBe(words);
  });

  it("gives up after three attempts at a 500", async () => {
    const service = fakeService();
    service.answer("GET", `${ORG}/hospitals`, { status: 500 }, { status: 500 }, { status: 500 });
    const { error } = await settle(clientFor(ORG).get("hospitals"));
    expect((error as HTTPError).response.status).toBe(500);
    expect(service.seen).toHaveLength(3);
  });

  it.each<[string, "post" | "patch" | "put" | "get", Answer[], number]>([
    ["POST after a network failure", "post", ["network-error", { status: 200, body: envelope(1) }], 1],
    ["POST after a 500", "post", [{ status: 500 }, { status: 200, body: envelope(1) }], 1],
    ["POST after 502 and 504", "post", [{ status: 502 }, { status: 504 }, { status: 200, body: envelope(1) }], 3],
    ["POST after 408 and 429", "post", [{ status: 408 }, { status: 429 }, { status: 200, body: envelope(1) }], 3],
    ["PATCH after a network failure", "patch", ["network-error", { status: 200, body: envelope(1) }], 2],
    ["PATCH after a 500", "patch", [{ status: 500 }, { status: 200, body: envelope(1) }], 2],
    ["GET after a network failure", "get", ["network-error", { status: 200, body: envelope(1) }], 2],
  ])("%s: %s attempts in all", async (_name, operation, answers, attempts) => {
    const service = fakeService();
    service.answer(operation.toUpperCase(), `${ER}/physicians`, ...answers);
    const client = clientFor(ER);
    const { value, error } = await settle(
      operation === "get" ? client.get("physicians") : client[operation]("physicians", { drName: "x" }),
    );
    expect(service.seen).toHaveLength(attempts);
    if (attempts === 1) expect(error).toBeDefined();
    else expect(value).toEqual(envelope(1));
  });

  it("retries a network failure", async () => {
    const service = fakeService();
    service.answer("PUT", `${ORG}/x`, "network-error", { status: 200, body: envelope(null) });
    const { value } = await settle(clientFor(ORG).put("x", {}));
    expect(value).toEqual(envelope(null));
    expect(service.seen).toHaveLength(2);
  });

  it("fails at 30 seconds with the time-out text and never retries a time-out", async () => {
    const service = fakeService();
    service.answer("GET", `${ER}/reports`, "hang");
    const call = clientFor(ER).get("reports");
    const early = await settle(Promise.race([call.catch(() => "failed"), Promise.resolve("pending")]), 29_999);
    expect(early.value).toBe("pending");
    const { error } = await settle(call, 60_000);
    expect(error).toBeInstanceOf(TimeoutError);
    expect((error as Error).message).toBe(`Request timed out: GET ${BASE}/api/emergency-room/reports`);
    expect(service.seen).toHaveLength(1);
  });
});

describe("waits taken from the answer", () => {
  const now = () => Date.parse("2025-06-01T10:00:00Z");

  it.each([
    ["Retry-After in seconds", 503, { "Retry-After": "2" }, 2_000],
    ["a small number stays seconds", 429, { "Retry-After": "1" }, 1_000],
    ["an epoch moment after 2024", 503, { "Retry-After": String(now() / 1000 + 5) }, 5_000],
    ["an HTTP date", 429, { "Retry-After": new Date(now() + 7_000).toUTCString() }, 7_000],
    ["RateLimit-Reset", 429, { "RateLimit-Reset": "3" }, 3_000],
    ["X-RateLimit-Reset", 503, { "X-RateLimit-Reset": "4" }, 4_000],
    ["X-Rate-Limit-Reset", 413, { "X-Rate-Limit-Reset": "1" }, 1_000],
    ["Retry-After first of the four", 503, { "Retry-After": "1", "X-RateLimit-Reset": "9" }, 1_000],
    ["not for a 500", 500, { "Retry-After": "5" }, 300],
  ])("%s", async (_name, status, headers, wait) => {
    const service = fakeService();
    service.answer("GET", `${ORG}/x`, { status, headers }, { status: 200, body: envelope(1) });
    await settle(clientFor(ORG).get("x"));
    expect(service.seen[1].at - service.seen[0].at).toBe(wait);
  });

  it("does not retry a 413 without such a header", async () => {
    const service = fakeService();
    service.answer("POST", `${ORG}/x`, { status: 413 });
    const { error } = await settle(clientFor(ORG).post("x", {}));
    expect((error as HTTPError).response.status).toBe(413);
    expect(service.seen).toHaveLength(1);
  });
});

describe("401 rule", () => {
  it.each([
    ["organization", ORG],
    ["emergency_room", ER],
  ] as const)("as %s refreshes once through the area and repeats with the new token", async (role, area) => {
    const service = fakeService();
    const session = signedIn(role);
    service.answer("GET", `${area}/profile`, { status: 401 }, { status: 200, body: envelope({ id: 9 }) });
    service.answer("POST", `${area}/auth/refresh-token`, {
      status: 200,
      body: envelope({ accessToken: "access-2", refreshToken: "refresh-2" }),
    });
    const { value } = await settle(clientFor(area, session, "ar").get("profile"));
    expect(value).toEqual(envelope({ id: 9 }));
    const [first, refresh, repeat] = service.seen;
    expect(refresh.url).toBe(`${BASE}${area}/auth/refresh-token`);
    expect(JSON.parse(refresh.body)).toEqual({ refreshToken: "refresh-1" });
    expect(refresh.headers.authorization).toBeUndefined();
    expect(refresh.headers.applanguage).toBeUndefined();
    expect(first.headers.authorization).toBe("Bearer access-1");
    expect(repeat.headers.authorization).toBe("Bearer access-2");
    expect(repeat.headers.applanguage).toBe("ar");
    expect(session.state).toMatchObject({ accessToken: "access-2", refreshToken: "refresh-2", authType: role });
    expect(service.seen).toHaveLength(3);
  });

  it("without a refresh token clears the session and fails with the 401", async () => {
    const service = fakeService();
    const session = memorySession({ accessToken: "access-1", authType: "organization" });
    service.answer("GET", `${ORG}/profile`, { status: 401 });
    const { error } = await settle(clientFor(ORG, session).get("profile"));
    expect((error as HTTPError).response.status).toBe(401);
    expect((error as Error).message).toBe(
      `Request failed with status code 401 Unauthorized: GET ${BASE}/api/organization/profile`,
    );
    expect(service.seen).toHaveLength(1);
    expect(session.state).toEqual({ accessToken: null, refreshToken: null, authType: null });
  });

  it.each([
    [
      "the repeat answers 404",
      { status: 200, body: envelope({ accessToken: "a2", refreshToken: "r2" }) },
      [{ status: 404 }],
      3,
    ],
    ["the refresh is refused", { status: 401 }, [], 2],
    ["the refresh has no data", { status: 200, body: { success: true, data: null, meta: {} } }, [], 2],
    ["the refresh says success false", { status: 200, body: { success: false, data: {}, meta: {} } }, [], 2],
    ["the refresh cannot reach the service", "network-error" as const, [], 2],
    [
      "the repeat answers 401 again",
      { status: 200, body: envelope({ accessToken: "a2", refreshToken: "r2" }) },
      [{ status: 401 }],
      3,
    ],
  ])(
    "when %s, clears the session and fails with the first 401",
    async (_name, refreshAnswer, repeatAnswers, requests) => {
      const service = fakeService();
      const session = signedIn();
      service.answer("DELETE", `${ORG}/emergency-rooms/5`, { status: 401 }, ...repeatAnswers);
      service.answer("POST", `${ORG}/auth/refresh-token`, refreshAnswer);
      const { error } = await settle(clientFor(ORG, session).delete("emergency-rooms/5"));
      expect((error as HTTPError).response.status).toBe(401);
      expect(session.state.accessToken).toBeNull();
      expect(session.state.refreshToken).toBeNull();
      expect(service.seen).toHaveLength(requests);
    },
  );

  it("sends no refresh when the session holds no role", async () => {
    const service = fakeService();
    const session = memorySession({ accessToken: "a", refreshToken: "r" });
    service.answer("GET", `${ORG}/x`, { status: 401 });
    const { error } = await settle(clientFor(ORG, session).get("x"));
    expect((error as HTTPError).response.status).toBe(401);
    expect(service.seen).toHaveLength(1);
    expect(session.clears).toBe(1);
  });

  it.each([
    ["GET", "get", 3],
    ["PUT", "put", 3],
    ["DELETE", "delete", 3],
    ["POST", "post", 1],
    ["PATCH", "patch", 1],
  ] as const)("retries the repeat of a %s only for GET, PUT and DELETE", async (method, operation, repeats) => {
    const service = fakeService();
    service.answer(
      method,
      `${ORG}/x`,
      { status: 401 },
      { status: 503 },
      { status: 503 },
      { status: 200, body: envelope(1) },
    );
    service.answer("POST", `${ORG}/auth/refresh-token`, {
      status: 200,
      body: envelope({ accessToken: "a2", refreshToken: "r2" }),
    });
    const client = clientFor(ORG, signedIn());
    const call = operation === "get" || operation === "delete" ? client[operation]("x") : client[operation]("x", {});
    await settle(call);
    expect(service.requestsTo(`${ORG}/x`)).toHaveLength(1 + repeats);
  });
});
