import { translate } from "../../kit/localization";
import { showErrorText, showErrorToast } from "../../kit/notifications";
import { emergencyRoomClient, organizationClient, serviceEnvironment } from "../api/areas";
import { useSessionStore } from "../session";
import { AuthService } from "./AuthService";

export const authService = new AuthService({
  session: useSessionStore,
  clients: { organization: organizationClient, emergency_room: emergencyRoomClient },
  baseUrl: serviceEnvironment.baseUrl,
  showErrorToast,
  showErrorText,
  translate: (key) => translate(key),
  reloadAt: (path) => window.location.assign(path),
});
