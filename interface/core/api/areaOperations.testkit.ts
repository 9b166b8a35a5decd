import { afterEach, beforeAll, beforeEach, expect, it, vi } from "vitest";
import { changeLanguage } from "../../kit/localization";
import type { showErrorToast } from "../../kit/notifications";
import { useSessionStore } from "../session";
import { envelope, fakeService } from "./fakeService.testkit";

/**
 * What each area client test starts and ends with: failure texts in English, the file's error
 * notice mock emptied, and the scripted service and the signed-in session gone. Call it once at the
 * top of the file.
 */
export function resetAroundEachAreaTest(errorToast: typeof showErrorToast) {
  beforeAll(async () => {
    await changeLanguage("en");
  });
  beforeEach(() => vi.mocked(errorToast).mockClear());
  afterEach(() => {
    vi.unstubAllGlobals();
    useSessionStore.getState().clearAuth();
  });
}

/** One operation of an area's client, and what it must send and say. */
export type AreaOperation = [
  name: string,
  call: () => Promise<unknown>,
  method: string,
  path: string,
  body: unknown,
  failureText: string,
  write: boolean,
];

/**
 * What every operation of an area keeps to: it sends its method, path and body, answers with the
 * service's envelope, shows its own failure text once when the service fails, and (a write) fails
 * in words when refused without an error. Call it inside the area's describe; `errorToast` is the
 * test file's mock of the error notice.
 */
export function itKeepsTheOperationContract(
  area: string,
  operations: AreaOperation[],
  errorToast: typeof showErrorToast,
) {
  it.each(operations)(
    "%s: its method, path, body and failure text",
    async (_name, call, method, path, body, failureText) => {
      const service = fakeService();
      const answer = envelope({ id: 1 });
      service.answer(method, `${area}/${path}`, { status: 200, body: answer }, { status: 400 });

      await expect(call()).resolves.toEqual(answer);
      const [request] = service.seen;
      expect(request.method).toBe(method);
      expect(request.path).toBe(`${area}/${path}`);
      expect(request.body === "" ? undefined : JSON.parse(request.body)).toEqual(body);
      expect(errorToast).not.toHaveBeenCalled();

      await expect(call()).rejects.toThrow(/status code 400/);
      expect(errorToast).toHaveBeenCalledExactlyOnceWith({
        message: failureText,
        code: "UNEXPECTED_ERROR",
        statusCode: 500,
      });
      expect(service.seen).toHaveLength(2);
    },
  );

  it.each(operations.filter(([, , , , , , write]) => write))(
    "%s refused with success false and no error fails in words",
    async (_name, call, method, path) => {
      const service = fakeService();
      service.answer(method, `${area}/${path}`, { status: 200, body: { success: false, data: null, meta: {} } });
      await expect(call()).rejects.toThrow("An error occurred");
      expect(errorToast).not.toHaveBeenCalled();
    },
  );
}
