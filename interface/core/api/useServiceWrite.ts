import { useMutation, useQueryClient, type QueryClient } from "@tanstack/react-query";

export interface ServiceWriteOptions<Variables, Answer> {
  /** The area's write call; it fails unless the service says the change is done. */
  send: (variables: Variables) => Promise<Answer>;
  /** Marks stale what the change touched; left out for a write no screen shows. */
  reload?: (queryClient: QueryClient) => Promise<unknown>;
  /** The write counts as done only once the changed entries are in again, so a deleted row is never offered twice. */
  untilReloaded?: boolean;
  /** Runs as soon as the service confirms the write, before the entries reload. */
  onConfirmed?: () => void;
}

/** Every create, change and deletion of the interface is one of these. */
export function useServiceWrite<Variables, Answer>({
  send,
  reload,
  untilReloaded = false,
  onConfirmed,
}: ServiceWriteOptions<Variables, Answer>) {
  const queryClient = useQueryClient();
  return useMutation({
    mutationFn: send,
    // The library would hold a write back while the browser says it is offline, and the dialog
    // would wait without a word; sent at once, a lost connection fails and is told.
    networkMode: "always",
    onSuccess: () => {
      const reloading = reload?.(queryClient);
      onConfirmed?.();
      return untilReloaded ? reloading : undefined;
    },
  });
}
