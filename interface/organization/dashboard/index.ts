export { OrganizationDashboard } from "./OrganizationDashboard";
