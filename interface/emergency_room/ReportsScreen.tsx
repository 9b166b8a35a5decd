import { EmergencyRoomWorkspace } from "./arrivals";
import { ErReportsPage } from "./reports";

// The tab strip runs from edge to edge, so the main area keeps no margin of its own here.
export default function ReportsScreen() {
  return (
    <EmergencyRoomWorkspace mainClassName="p-0">
      <ErReportsPage />
    </EmergencyRoomWorkspace>
  );
}
