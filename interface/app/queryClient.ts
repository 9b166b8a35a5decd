import { QueryClient } from "@tanstack/react-query";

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
