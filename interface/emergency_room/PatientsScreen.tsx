import { EmergencyRoomFrame } from "../core/frames/EmergencyRoomFrame";
import { PatientCasesPage } from "./patients";

export default function PatientsScreen() {
  return (
    <EmergencyRoomFrame>
      <PatientCasesPage />
    </EmergencyRoomFrame>
  );
}
