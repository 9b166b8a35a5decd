import type { QueryClient } from "@tanstack/react-query";
import { homePathForRole } from "../core/auth/accessRules";
import { hasSession, useSessionStore } from "../core/session";
import { currentLanguage } from "../kit/localization";

// A window opened with a stored session goes to its home. Left to the router, the home's code
// was asked for only once the main script had run and routed, and its first service calls only
// once that code had run in turn. Here both start as the main script starts: the screen's code
// (and, for the reports, the chart's) is fetched alongside, and the first calls fill the cache
// the screen then reads.
// Resolves when the code is in and the calls have been answered (a failed call is left to the
// screen, which asks again and says what went wrong); nothing when there is no home to start.
export function startHome(queryClient: QueryClient, pathname = window.location.pathname): Promise<unknown> | undefined {
  const session = useSessionStore.getState();
  if (!hasSession(session)) return undefined;
  const home = homePathForRole(session.authType);
  if (pathname !== "/" && pathname.toLowerCase() !== home) return undefined;
  const language = currentLanguage();

  if (session.authType === "organization") {
    return Promise.all([
      import("../organization/DashboardScreen"),
      import("../organization/api").then(async ({ organizationQueries }) => {
        const hospitals = await queryClient.fetchQuery(organizationQueries.hospitalsList());
        // The dashboard opens on the first hospital.
        if (hospitals.length > 0) {
          await queryClient.prefetchQuery(organizationQueries.hospitalErReports(String(hospitals[0].id), language));
        }
      }),
    ]).catch(() => undefined);
  }
  return Promise.all([
    import("../emergency_room/ReportsScreen"),
    import("../kit/charts/DailyBarChart"),
    import("../emergency_room/reports/reportTabs").then(({ generalTab }) =>
      queryClient.prefetchQuery({ queryKey: generalTab.queryKey(language), queryFn: generalTab.load }),
    ),
  ]).catch(() => undefined);
}
