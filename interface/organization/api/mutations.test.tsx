// @vitest-environment jsdom
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { renderHook } from "@testing-library/react";
import type { ReactNode } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { envelope, fakeService } from "../../core/api/fakeService.testkit";
import {
  organizationKeys,
  useCreateEmergencyRoom,
  useDeleteEmergencyRoom,
  useUpdateEmergencyRoom,
  useUpdateEmergencyRoomPassword,
} from ".";

const AREA = "/api/organization";
const details = { standardTypeId: 2, hospitalId: 5, latitude: 24.7, longitude: 46.6 };

const entries = [
  organizationKeys.emergencyRooms(0, 10, ""),
  organizationKeys.emergencyRooms(1, 10, "north"),
  organizationKeys.hospitalErReports("3", "ar"),
  organizationKeys.allErReports("en"),
  organizationKeys.hospitalsNames(),
  organizationKeys.erTypes("en"),
];

afterEach(() => vi.unstubAllGlobals());

type Write = (queryClient: QueryClient) => Promise<unknown>;

function writeWith<V>(useWrite: () => { mutateAsync: (variables: V) => Promise<unknown> }, variables: V): Write {
  return async (queryClient) => {
    const wrapper = ({ children }: { children: ReactNode }) => (
      <QueryClientProvider client={queryClient}>{children}</QueryClientProvider>
    );
    const { result } = renderHook(useWrite, { wrapper });
    return result.current.mutateAsync(variables);
  };
}

const accountsAndReports = ["emergencyRooms", "emergencyRooms", "organization-er-reports", "organization-er-reports"];

describe("the organization's writes", () => {
  // prettier-ignore
  it.each<[string, Write, string, string, string[]]>([
    ["useCreateEmergencyRoom", writeWith(useCreateEmergencyRoom, { ...details, userName: "er-north", password: "twelve-chars" }), "POST", "emergency-rooms", accountsAndReports],
    ["useUpdateEmergencyRoom", writeWith(useUpdateEmergencyRoom, { id: 9, changes: details }), "PATCH", "emergency-rooms/9", accountsAndReports],
    ["useDeleteEmergencyRoom", writeWith(() => useDeleteEmergencyRoom(), 9), "DELETE", "emergency-rooms/9", accountsAndReports],
    // No screen shows a password.
    ["useUpdateEmergencyRoomPassword", writeWith(useUpdateEmergencyRoomPassword, { id: 9, password: "a-new-password" }), "PATCH", "emergency-rooms/9/password", []],
  ])("%s sends its call, then marks stale what it changed", async (_hook, write, method, path, stale) => {
    const service = fakeService();
    service.answer(method, `${AREA}/${path}`, { status: 200, body: envelope(null) });
    const queryClient = new QueryClient();
    for (const key of entries) queryClient.setQueryData(key, { loaded: true });

    await write(queryClient);

    expect(service.seen.map((request) => `${request.method} ${request.path}`)).toEqual([`${method} ${AREA}/${path}`]);
    const invalidated = queryClient
      .getQueryCache()
      .findAll()
      .filter((query) => query.state.isInvalidated)
      .map((query) => String(query.queryKey[0]));
    expect(invalidated.sort()).toEqual(stale);
  });
});
