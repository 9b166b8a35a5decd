import { EmergencyRoomFrame } from "../core/frames/EmergencyRoomFrame";
import { ErReportsPage } from "./reports";

// The tab strip runs from edge to edge, so the main area keeps no margin of its own here.
export default function ReportsScreen() {
  return (
    <EmergencyRoomFrame mainClassName="p-0">
      <ErReportsPage />
    </EmergencyRoomFrame>
  );
}
