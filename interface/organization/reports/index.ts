export { OrganizationReports } from "./OrganizationReports";
