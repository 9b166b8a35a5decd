// @vitest-environment jsdom
import { QueryClientProvider, useQuery } from "@tanstack/react-query";
import { act, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { createQueryClient } from "./queryClient";

function Reader({ name, read }: { name: string; read: () => Promise<string> }) {
  const query = useQuery({ queryKey: ["hospitals-names"], queryFn: read });
  return <p>{`${name}: ${query.status} ${query.data ?? ""}`}</p>;
}

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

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
