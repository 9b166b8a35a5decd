// @vitest-environment node
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { createAreaCall } from "./areaCall";
import { BASE, fakeService, memorySession, settle } from "./fakeService.testkit";
import { ServiceClient } from "./ServiceClient";

const ORG = "/api/organization";

function setUp() {
  const service = fakeService();
  const notices = vi.fn();
  const areaCall = createAreaCall(notices);
  const client = new ServiceClient(ORG, { baseUrl: BASE, session: memorySession(), language: () => "en" });
  return { service, notices, areaCall, client };
}

beforeEach(() => vi.useFakeTimers());
afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

describe("area call wrapper", () => {
  it("turns a success-false envelope into one notice and fails with its error object", async () => {
    const { service, notices, areaCall, client } = setUp();
    const error = { message: "Name taken", code: "CONFLICT", statusCode: 409 };
    service.answer("POST", `${ORG}/emergency-rooms`, {
      status: 200,
      body: { success: false, data: null, error, meta: {} },
    });
    const outcome = await settle(areaCall(client.post("emergency-rooms", {}), "Failed to create emergency room"));
    expect(outcome.error).toEqual(error);
    expect(notices.mock.calls).toEqual([[error]]);
  });

  it("returns success-false without error, and the empty text of a 204, unchanged", async () => {
    const { service, notices, areaCall, client } = setUp();
    const odd = { success: false, data: null, meta: {} };
    service.answer("GET", `${ORG}/odd`, { status: 200, body: odd });
    service.answer("DELETE", `${ORG}/gone`, { status: 204 });
    expect((await settle(areaCall(client.get("odd"), "x"))).value).toEqual(odd);
    expect((await settle(areaCall(client.delete("gone"), "x"))).value).toBe("");
    expect(notices).not.toHaveBeenCalled();
  });

  it("reports a 500 after the retries with the call's failure text, once", async () => {
    const { service, notices, areaCall, client } = setUp();
    service.answer("GET", `${ORG}/hospitals-names`, { status: 500 }, { status: 500 }, { status: 500 });
    const outcome = await settle(areaCall(client.get("hospitals-names"), "Failed to fetch hospital names"));
    expect((outcome.error as Error).message).toMatch(/^Request failed with status code 500/);
    expect(service.seen).toHaveLength(3);
    expect(notices.mock.calls).toEqual([
      [{ message: "Failed to fetch hospital names", code: "UNEXPECTED_ERROR", statusCode: 500 }],
    ]);
  });

  it("reports a time-out as TIMEOUT, once, without retrying", async () => {
    const { service, notices, areaCall, client } = setUp();
    service.answer("GET", `${ORG}/reports`, "hang");
    const outcome = await settle(areaCall(client.get("reports"), "Failed to fetch reports"));
    expect((outcome.error as Error).name).toBe("TimeoutError");
    expect(service.seen).toHaveLength(1);
    expect(notices.mock.calls).toEqual([[{ message: "Request timed out", code: "TIMEOUT", statusCode: 408 }]]);
  });

  it("reports an answer that is not JSON with the failure text", async () => {
    const { notices, areaCall } = setUp();
    vi.stubGlobal("fetch", async () => new Response("<html>", { status: 200 }));
    const client = new ServiceClient(ORG, { baseUrl: BASE, session: memorySession(), language: () => "en" });
    const outcome = await settle(areaCall(client.get("x"), "Failed to fetch organization"));
    expect(outcome.error).toBeInstanceOf(SyntaxError);
    expect(notices.mock.calls[0][0]).toMatchObject({
      message: "Failed to fetch organization",
      code: "UNEXPECTED_ERROR",
    });
  });

  it.each([
    ["the failure's own message", "", new Error("boom"), "boom"],
    ["the fixed fallback", "", "just a string", "An unexpected error occurred"],
  ])("without a failure text falls back to %s", async (_name, failureText, failure, message) => {
    const notices = vi.fn();
    await expect(createAreaCall(notices)(Promise.reject(failure), failureText)).rejects.toBe(failure);
    expect(notices.mock.calls).toEqual([[{ message, code: "UNEXPECTED_ERROR", statusCode: 500 }]]);
  });

  it("adds nothing for a failure that already is a service error", async () => {
    const notices = vi.fn();
    const error = { message: "m", code: "c", statusCode: 404 };
    await expect(createAreaCall(notices)(Promise.reject(error), "text")).rejects.toBe(error);
    expect(notices).not.toHaveBeenCalled();
  });
});
