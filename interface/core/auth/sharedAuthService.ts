import { translate, currentLanguage } from "../../kit/localization";
import { showErrorText, showErrorToast } from "../../kit/notifications";
import { AREA_PREFIX, serviceBaseUrl } from "../api/clientEnvironment";
import { ServiceClient } from "../api/ServiceClient";
import { useSessionStore } from "../session";
import { AuthService } from "./AuthService";

const baseUrl = serviceBaseUrl();

export const authService = new AuthService({
  session: useSessionStore,
  clients: (session) => ({
    organization: new ServiceClient(AREA_PREFIX.organization, { baseUrl, session, language: currentLanguage }),
    emergency_room: new ServiceClient(AREA_PREFIX.emergency_room, { baseUrl, session, language: currentLanguage }),
  }),
  baseUrl,
  showErrorToast,
  showErrorText,
  translate: (key) => translate(key),
});
