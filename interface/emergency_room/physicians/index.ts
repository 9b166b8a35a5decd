export { CreatePhysicianDialog } from "./CreatePhysicianDialog";
export { EditPhysicianDialog, type EditPhysicianDialogProps } from "./EditPhysicianDialog";
export { PhysiciansList } from "./PhysiciansList";
