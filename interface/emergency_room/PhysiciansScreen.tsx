import { EmergencyRoomFrame } from "../core/frames/EmergencyRoomFrame";

export default function PhysiciansScreen() {
  return <EmergencyRoomFrame />;
}
