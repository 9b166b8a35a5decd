export { ErReportsPage } from "./ErReportsPage";
