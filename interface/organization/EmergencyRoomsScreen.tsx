import { OrganizationFrame } from "../core/frames/OrganizationFrame";

export default function EmergencyRoomsScreen() {
  return <OrganizationFrame />;
}
