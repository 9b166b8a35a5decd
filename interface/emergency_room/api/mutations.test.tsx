// @vitest-environment jsdom
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { renderHook } from "@testing-library/react";
import type { ReactNode } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { envelope, fakeService } from "../../core/api/fakeService.testkit";
import {
  emergencyRoomKeys,
  useCreatePhysician,
  useDeleteCase,
  useDeletePhysician,
  useUpdateCase,
  useUpdatePhysician,
} from ".";

const AREA = "/api/emergency-room";
const physician = { drName: "Salem Ali", specialtyName: "Cardiology", hospitalId: 4 };

// Loaded entries of every kind a write of this area may touch, and two it never touches.
const entries = [
  emergencyRoomKeys.physicians(0, 10, ""),
  emergencyRoomKeys.specialistsNames(),
  emergencyRoomKeys.physicianReport("ar"),
  emergencyRoomKeys.emergencyCases(0, 10, "all", "all"),
  emergencyRoomKeys.generalReport("en"),
  emergencyRoomKeys.patientReport("en"),
  emergencyRoomKeys.hospitalsNames(),
  emergencyRoomKeys.hospitalsList(),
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

describe("the emergency room's writes", () => {
  // prettier-ignore
  it.each<[string, Write, string, string, string[], string[]]>([
    ["useUpdateCase", writeWith(useUpdateCase, { id: 12, update: { status: "ADMITTED" } }), "PATCH", "emergency-cases/12", ["emergency-cases", "emergency-room-patient-reports", "emergency-room-reports"], []],
    ["useDeleteCase", writeWith(() => useDeleteCase(), 12), "DELETE", "emergency-cases/12", ["emergency-cases", "emergency-room-patient-reports", "emergency-room-reports"], []],
    ["useCreatePhysician", writeWith(useCreatePhysician, physician), "POST", "physicians", ["emergency-room-physician-reports", "physicians"], ["specialists-names"]],
    ["useUpdatePhysician", writeWith(useUpdatePhysician, { id: 9, input: physician }), "PATCH", "physicians/9", ["physicians"], ["specialists-names"]],
    ["useDeletePhysician", writeWith(() => useDeletePhysician(), 9), "DELETE", "physicians/9", ["emergency-room-physician-reports", "physicians"], ["specialists-names"]],
  ])("%s sends its call, then marks stale and empties what it changed", async (_hook, write, method, path, stale, emptied) => {
    const service = fakeService();
    service.answer(method, `${AREA}/${path}`, { status: 200, body: envelope(null) });
    const queryClient = new QueryClient();
    for (const key of entries) queryClient.setQueryData(key, { loaded: true });

    await write(queryClient);

    expect(service.seen.map((request) => `${request.method} ${request.path}`)).toEqual([`${method} ${AREA}/${path}`]);
    const queries = queryClient.getQueryCache().findAll();
    const invalidated = queries.filter((query) => query.state.isInvalidated).map((query) => String(query.queryKey[0]));
    expect(invalidated.sort()).toEqual(stale);
    const empty = queries.filter((query) => query.state.data === undefined).map((query) => String(query.queryKey[0]));
    expect(empty).toEqual(emptied);
  });
});
