export { EmergencyRoomWorkspace, type EmergencyRoomWorkspaceProps } from "./EmergencyRoomWorkspace";
export { useArrivalHighlights } from "./useArrivalHighlights";
