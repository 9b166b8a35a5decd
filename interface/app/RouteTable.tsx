import { lazy } from "react";
import { Route, Routes } from "react-router";
import { NotFoundPage } from "../kit/screens/NotFoundPage";
import type { Role } from "../core/session";
import { LandingPage } from "../core/signin/LandingPage";
import { ProtectedRoute } from "../core/routes/ProtectedRoute";

// The forms bring their validation along only when a sign-in screen opens.
const OrganizationLoginPage = lazy(() =>
  import("../core/signin/LoginForm").then((module) => ({ default: module.OrganizationLoginPage })),
);
const EmergencyRoomLoginPage = lazy(() =>
  import("../core/signin/LoginForm").then((module) => ({ default: module.EmergencyRoomLoginPage })),
);

// Workspace screens load on demand, so the sign-in screens do not carry maps and charts.
const workspaceRoutes: { path: string; role: Role; Screen: ReturnType<typeof lazy> }[] = [
  { path: "/home", role: "organization", Screen: lazy(() => import("../organization/DashboardScreen")) },
  { path: "/er-rooms", role: "organization", Screen: lazy(() => import("../organization/EmergencyRoomsScreen")) },
  { path: "/reports", role: "organization", Screen: lazy(() => import("../organization/ReportsScreen")) },
  { path: "/er/reports", role: "emergency_room", Screen: lazy(() => import("../emergency_room/ReportsScreen")) },
  { path: "/er/physicians", role: "emergency_room", Screen: lazy(() => import("../emergency_room/PhysiciansScreen")) },
  { path: "/er/patients", role: "emergency_room", Screen: lazy(() => import("../emergency_room/PatientsScreen")) },
];

// Paths match ignoring letter case, with one optional trailing "/", URI-decoded (the router's rule).
export function RouteTable() {
  return (
    <Routes>
      <Route path="/" element={<LandingPage />} />
      <Route path="/login" element={<OrganizationLoginPage />} />
      <Route path="/er/login" element={<EmergencyRoomLoginPage />} />
      {workspaceRoutes.map(({ path, role, Screen }) => (
        <Route
          key={path}
          path={path}
          element={
            <ProtectedRoute role={role}>
              <Screen />
            </ProtectedRoute>
          }
        />
      ))}
      <Route path="*" element={<NotFoundPage />} />
    </Routes>
  );
}
