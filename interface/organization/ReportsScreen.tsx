import { OrganizationFrame } from "../core/frames/OrganizationFrame";

export default function ReportsScreen() {
  return <OrganizationFrame />;
}
