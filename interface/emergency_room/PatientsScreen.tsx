import { EmergencyRoomWorkspace } from "./arrivals";
import { PatientCasesPage } from "./patients";

export default function PatientsScreen() {
  return (
    <EmergencyRoomWorkspace>
      <PatientCasesPage />
    </EmergencyRoomWorkspace>
  );
}
