import { showErrorToast } from "../../kit/notifications";
import { currentLanguage, translate } from "../../kit/localization";
import { sessionPortOf } from "../auth/sessionAccess";
import { useSessionStore } from "../session";
import { createAreaCall } from "./areaCall";
import { createWriteCall } from "./writeCall";
import { ServiceClient } from "./ServiceClient";
import { AREA_PREFIX, serviceBaseUrl, type ClientEnvironment } from "./clientEnvironment";

export const serviceEnvironment: ClientEnvironment = {
  baseUrl: serviceBaseUrl(),
  session: sessionPortOf(useSessionStore),
  language: currentLanguage,
};

export const organizationClient = new ServiceClient(AREA_PREFIX.organization, serviceEnvironment);
export const emergencyRoomClient = new ServiceClient(AREA_PREFIX.emergency_room, serviceEnvironment);

/** `organizationCall(organizationClient.get("…"), "Failed to …")`: one error notice per failure. */
export const organizationCall = createAreaCall(showErrorToast);
export const emergencyRoomCall = createAreaCall(showErrorToast);

/** For creates, changes and deletions: fails unless the service says `success` true. */
const refusedText = () => translate("common.errors.generic");
export const organizationWrite = createWriteCall(organizationCall, refusedText);
export const emergencyRoomWrite = createWriteCall(emergencyRoomCall, refusedText);
