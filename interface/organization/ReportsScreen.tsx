import { OrganizationFrame } from "../core/frames/OrganizationFrame";
import { OrganizationReports } from "./reports";

export default function ReportsScreen() {
  return (
    <OrganizationFrame>
      <OrganizationReports />
    </OrganizationFrame>
  );
}
