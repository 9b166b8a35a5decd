import { showErrorToast } from "../../kit/notifications";
import { translate } from "../../kit/localization";
import { authService } from "../auth/sharedAuthService";
import { createAreaCall } from "./areaCall";
import { createWriteCall } from "./writeCall";

// The authentication service made them: it is the one that may change the session they carry.
export const organizationClient = authService.clients.organization;
export const emergencyRoomClient = authService.clients.emergency_room;

/** `organizationCall(organizationClient.get("…"), "Failed to …")`: one error notice per failure. */
export const organizationCall = createAreaCall(showErrorToast);
export const emergencyRoomCall = createAreaCall(showErrorToast);

/** For creates, changes and deletions: fails unless the service says `success` true. */
const refusedText = () => translate("common.errors.generic");
export const organizationWrite = createWriteCall(organizationCall, refusedText);
export const emergencyRoomWrite = createWriteCall(emergencyRoomCall, refusedText);
