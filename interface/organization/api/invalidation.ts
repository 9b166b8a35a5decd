import type { QueryClient } from "@tanstack/react-query";
import { organizationKeys } from "./keys";

/**
 * An account created, deleted or given other details changes the accounts list and the report
 * figures of the organization; a room that is gone must not stay on the dashboard.
 */
export async function invalidateAfterAccountChange(queryClient: QueryClient): Promise<void> {
  await Promise.all(
    [organizationKeys.emergencyRoomsAll(), organizationKeys.erReportsAll()].map((queryKey) =>
      queryClient.invalidateQueries({ queryKey }),
    ),
  );
}
