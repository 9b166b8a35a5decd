// @vitest-environment jsdom
import { QueryClient } from "@tanstack/react-query";
import { afterEach, describe, expect, it, vi } from "vitest";
import { envelope, fakeService } from "../core/api/fakeService.testkit";
import { emergencyRoomQueries } from "./EmergencyRoomApi";

const hospitals = [{ id: 1, name: "North", translations: [{ language: "en", name: "North" }] }];

afterEach(() => vi.unstubAllGlobals());

describe("emergency-room hospital queries", () => {
  it.each([
    [
      "the whole answer under hospitals-names",
      emergencyRoomQueries.hospitalsNames(),
      envelope(hospitals),
      envelope(hospitals),
    ],
    ["the list alone under hospitals-list", emergencyRoomQueries.hospitalsList(), envelope(hospitals), hospitals],
    ["an empty list when the answer has none", emergencyRoomQueries.hospitalsList(), envelope(null), []],
  ])("hold %s", async (_name, options, answer, cached) => {
    const service = fakeService();
    service.answer("GET", "/api/emergency-room/hospitals", { status: 200, body: answer });
    const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
    await expect(client.fetchQuery(options as never)).resolves.toEqual(cached);
    expect(client.getQueryData(options.queryKey)).toEqual(cached);
    expect(service.seen.map((request) => `${request.method} ${request.path}`)).toEqual([
      "GET /api/emergency-room/hospitals",
    ]);
  });
});
