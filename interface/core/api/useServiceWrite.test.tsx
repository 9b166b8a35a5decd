// @vitest-environment jsdom
import { onlineManager, QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { renderHook, waitFor } from "@testing-library/react";
import type { ReactNode } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { useServiceWrite, type ServiceWriteOptions } from "./useServiceWrite";

function deferred() {
  let resolve!: () => void;
  const promise = new Promise<void>((done) => (resolve = done));
  return { promise, resolve };
}

function renderWrite(options: ServiceWriteOptions<number, string>) {
  const queryClient = new QueryClient();
  const wrapper = ({ children }: { children: ReactNode }) => (
    <QueryClientProvider client={queryClient}>{children}</QueryClientProvider>
  );
  return { queryClient, ...renderHook(() => useServiceWrite(options), { wrapper }) };
}

afterEach(() => onlineManager.setOnline(true));

describe("a write of the interface", () => {
  it.each([
    ["a save is done at once, its entries reloading behind it", false, true],
    ["a deletion is done only once its entries are in again", true, false],
  ])("%s", async (_name, untilReloaded, doneBeforeReload) => {
    const reloaded = deferred();
    const reload = vi.fn(() => reloaded.promise);
    const onConfirmed = vi.fn();
    const { result, queryClient } = renderWrite({
      send: async (id) => `saved ${id}`,
      reload,
      untilReloaded,
      onConfirmed,
    });
    let done = false;
    const writing = result.current.mutateAsync(7).then((answer) => {
      done = true;
      return answer;
    });

    await waitFor(() => expect(onConfirmed).toHaveBeenCalledOnce());
    expect(reload).toHaveBeenCalledExactlyOnceWith(queryClient);
    // The notice of a confirmed write comes before the reload, however long that takes.
    await waitFor(() => expect(done).toBe(doneBeforeReload));
    reloaded.resolve();
    await expect(writing).resolves.toBe("saved 7");
  });

  it("reloads nothing and says nothing done when the service refuses", async () => {
    const refusal = new Error("The user name is already taken");
    const reload = vi.fn(async () => undefined);
    const onConfirmed = vi.fn();
    const { result } = renderWrite({ send: () => Promise.reject(refusal), reload, onConfirmed });
    await expect(result.current.mutateAsync(7)).rejects.toBe(refusal);
    expect(reload).not.toHaveBeenCalled();
    expect(onConfirmed).not.toHaveBeenCalled();
  });

  // Held back until the browser says it is online again, the dialog would wait without a word.
  it("is sent while the browser says it is offline", async () => {
    onlineManager.setOnline(false);
    const send = vi.fn(async (id: number) => `saved ${id}`);
    const { result } = renderWrite({ send });
    await expect(result.current.mutateAsync(3)).resolves.toBe("saved 3");
    expect(send).toHaveBeenCalledOnce();
  });
});
