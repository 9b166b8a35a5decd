export { CaseStatusBadge } from "./casesTable";
export { EditCaseDialog, type EditCaseDialogProps } from "./EditCaseDialog";
export { PatientCasesPage } from "./PatientCasesPage";
