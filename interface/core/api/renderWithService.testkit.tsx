import { QueryClient, QueryClientProvider, type DefaultOptions } from "@tanstack/react-query";
import { render } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import type { ReactNode } from "react";
import { fillPointerGaps } from "../../kit/controls/pointerShims.testkit";
import { NotificationHost } from "../../kit/notifications";
import { fakeService } from "./fakeService.testkit";

export type FakeService = ReturnType<typeof fakeService>;

export interface RenderWithServiceOptions {
  /** The query defaults of the fresh cache. */
  queries?: DefaultOptions["queries"];
  /** Draws the notices as the application does, for tests that read them on screen. */
  notifications?: boolean;
  /** Scripts the service and seeds the cache before the first draw asks for anything. */
  prepare?: (service: FakeService, queryClient: QueryClient) => void;
}

/**
 * A screen or dialog on a fresh cache against a scripted service, with a user who types without
 * pauses (the forms' tests type a good deal on a shared machine).
 */
export function renderWithService(
  ui: ReactNode,
  { queries, notifications = false, prepare }: RenderWithServiceOptions = {},
) {
  fillPointerGaps();
  const service = fakeService();
  const queryClient = new QueryClient({ defaultOptions: { queries } });
  prepare?.(service, queryClient);
  const user = userEvent.setup({ delay: null });
  const view = render(
    <QueryClientProvider client={queryClient}>
      {ui}
      {notifications && <NotificationHost />}
    </QueryClientProvider>,
  );
  return { ...view, service, queryClient, user };
}
