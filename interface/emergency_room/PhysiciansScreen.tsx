import { EmergencyRoomWorkspace } from "./arrivals";
import { PhysiciansList } from "./physicians";

export default function PhysiciansScreen() {
  return (
    <EmergencyRoomWorkspace>
      <PhysiciansList />
    </EmergencyRoomWorkspace>
  );
}
