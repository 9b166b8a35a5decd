import { EmergencyRoomFrame } from "../core/frames/EmergencyRoomFrame";

export default function ReportsScreen() {
  return <EmergencyRoomFrame />;
}
