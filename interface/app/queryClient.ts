import { QueryClient } from "@tanstack/react-query";
import type { SessionStoreAccess } from "../core/auth/sessionAccess";

const FIVE_MINUTES_MS = 300_000;

// The library's defaults differ from ours, so every setting is spelled out.
export function createQueryClient(): QueryClient {
  return new QueryClient({
    defaultOptions: {
      queries: {
        staleTime: FIVE_MINUTES_MS,
        gcTime: FIVE_MINUTES_MS,
        retry: 1,
        retryDelay: 1_000,
        refetchOnWindowFocus: false,
        refetchOnReconnect: true,
      },
      mutations: { retry: 0 },
    },
  });
}

// No cached answer outlives the account that loaded it, however the session was cleared.
export function clearCacheOnSignOut(session: SessionStoreAccess, queryClient: QueryClient): () => void {
  return session.subscribe((state, previous) => {
    if (previous.accessToken && !state.accessToken) queryClient.clear();
  });
}
