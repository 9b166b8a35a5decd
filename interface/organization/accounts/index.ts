export { CreateEmergencyRoomDialog } from "./CreateEmergencyRoomDialog";
export {
  EditEmergencyRoomDialog,
  type EditableEmergencyRoom,
  type EditEmergencyRoomDialogProps,
} from "./EditEmergencyRoomDialog";
