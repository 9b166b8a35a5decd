import { EmergencyRoomFrame } from "../core/frames/EmergencyRoomFrame";
import { PhysiciansList } from "./physicians";

export default function PhysiciansScreen() {
  return (
    <EmergencyRoomFrame>
      <PhysiciansList />
    </EmergencyRoomFrame>
  );
}
