import { OrganizationFrame } from "../core/frames/OrganizationFrame";
import { OrganizationDashboard } from "./dashboard";

export default function DashboardScreen() {
  return (
    <OrganizationFrame>
      <OrganizationDashboard />
    </OrganizationFrame>
  );
}
