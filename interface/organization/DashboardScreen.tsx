import { OrganizationFrame } from "../core/frames/OrganizationFrame";

export default function DashboardScreen() {
  return <OrganizationFrame />;
}
