import { EmergencyRoomFrame } from "../core/frames/EmergencyRoomFrame";

export default function PatientsScreen() {
  return <EmergencyRoomFrame />;
}
