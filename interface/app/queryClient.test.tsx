// @vitest-environment jsdom
import { QueryClientProvider, useQuery } from "@tanstack/react-query";
import { act, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { BASE, fakeService } from "../core/api/fakeService.testkit";
import { ServiceClient } from "../core/api/ServiceClient";
import { memorySessionStore } from "../core/auth/memorySessionStore.testkit";
import { sessionPortOf } from "../core/auth/sessionAccess";
import { organizationSession } from "../core/auth/authFixture.testkit";
import { clearCacheOnSignOut, createQueryClient } from "./queryClient";

function Reader({ name, read }: { name: string; read: () => Promise<string> }) {
  const query = useQuery({ queryKey: ["hospitals-names"], queryFn: read });
  return <p>{`${name}: ${query.status} ${query.data ?? ""}`}</p>;
}

beforeEach(() => vi.useFakeTimers());
afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

describe("query cache defaults", () => {
  it("serves a second screen from a fresh entry without a call", async () => {
    const client = createQueryClient();
    const read = vi.fn(async () => "names");
    const { rerender } = render(
      <QueryClientProvider client={client}>
        <Reader name="first" read={read} />
      </QueryClientProvider>,
    );
    await act(() => vi.advanceTimersByTimeAsync(10));
    await act(() => vi.advanceTimersByTimeAsync(299_000));
    rerender(
      <QueryClientProvider client={client}>
        <Reader name="first" read={read} />
        <Reader name="second" read={read} />
      </QueryClientProvider>,
    );
    await act(() => vi.advanceTimersByTimeAsync(10));
    expect(screen.getByText("second: success names")).toBeTruthy();
    expect(read).toHaveBeenCalledTimes(1);
  });

  it("retries a failed read once after a second, then shows the error", async () => {
    const client = createQueryClient();
    const read = vi.fn(async () => {
      throw new Error("down");
    });
    render(
      <QueryClientProvider client={client}>
        <Reader name="screen" read={read} />
      </QueryClientProvider>,
    );
    await act(() => vi.advanceTimersByTimeAsync(999));
    expect(read).toHaveBeenCalledTimes(1);
    await act(() => vi.advanceTimersByTimeAsync(10));
    expect(read).toHaveBeenCalledTimes(2);
    expect(screen.getByText("screen: error")).toBeTruthy();
  });
});

describe("clearing the cache with the session", () => {
  it("drops every entry when a refresh that failed empties the access token", async () => {
    const service = fakeService();
    const session = memorySessionStore(organizationSession);
    const client = createQueryClient();
    const stop = clearCacheOnSignOut(session, client);
    client.setQueryData(["hospitals-names"], ["a"]);
    client.setQueryData(["emergencyRooms", 0, 10], ["b"]);

    session.getState().setTokens("access-2", "refresh-2");
    expect(client.getQueryCache().getAll()).toHaveLength(2);

    service.answer("GET", "/api/organization/profile", { status: 401 });
    service.answer("POST", "/api/organization/auth/refresh-token", { status: 401 });
    const api = new ServiceClient("/api/organization", {
      baseUrl: BASE,
      session: sessionPortOf(session),
      language: () => "en",
    });
    await Promise.all([api.get("profile").catch(() => undefined), vi.advanceTimersByTimeAsync(1_000)]);
    expect(session.getState().accessToken).toBeNull();
    expect(client.getQueryCache().getAll()).toHaveLength(0);
    stop();
  });
});
