import {
  emergencyRoomCall,
  emergencyRoomClient,
  emergencyRoomWrite,
  LIST_PAGE_SIZE,
  type ApiEnvelope,
  type Hospital,
  type Paged,
} from "../../core";
import { createAreaCall } from "../../core/api/areaCall";
import { casesQuery, physiciansQuery } from "./queryParameters";
import type {
  CaseFilters,
  CaseUpdate,
  EmergencyCase,
  ErGeneralReport,
  ErPatientReport,
  ErPhysicianReport,
  Physician,
  PhysicianFilters,
  PhysicianInput,
  SpecialistName,
} from "./records";

// Extra fields a form carries never reach the service.
function physicianBody(input: PhysicianInput): PhysicianInput {
  return { drName: input.drName, specialtyName: input.specialtyName, hospitalId: input.hospitalId };
}

function caseUpdateBody(update: CaseUpdate): CaseUpdate {
  const body: CaseUpdate = {};
  if (update.specialistId !== undefined && update.specialistId !== null) body.specialistId = update.specialistId;
  if (update.status !== undefined && update.status !== null) body.status = update.status;
  if (update.queueNumber !== undefined && update.queueNumber !== null) body.queueNumber = update.queueNumber;
  return body;
}

// The case list is polled: its screen tells a failure once per outage, where the wrapper's notice
// would come back with every failed attempt, every 20 s.
const emergencyRoomQuietCall = createAreaCall(() => undefined);

export interface CallNotices {
  /** The caller tells the user of a failure itself; the call raises it without a notice. */
  quiet?: boolean;
}

// Every call of the emergency-room area, each with its failure text; writes go through
// emergencyRoomWrite so that a refused change never reads as done.
export const EmergencyRoomApi = {
  createSpecialist: (input: PhysicianInput) =>
    emergencyRoomWrite(emergencyRoomClient.post("physicians", physicianBody(input)), "Failed to create physician"),

  getPhysicians: (page = 1, limit = LIST_PAGE_SIZE, filters: PhysicianFilters = {}) =>
    emergencyRoomCall(
      emergencyRoomClient.get<Paged<Physician>>("physicians", physiciansQuery(page, limit, filters)),
      "Failed to fetch physicians",
    ),

  updatePhysician: (id: number, input: PhysicianInput) =>
    emergencyRoomWrite(
      emergencyRoomClient.patch(`physicians/${id}`, physicianBody(input)),
      "Failed to update physician",
    ),

  erDeleteSpecialist: (id: number) =>
    emergencyRoomWrite(emergencyRoomClient.delete(`physicians/${id}`), "Failed to delete physician"),

  getSpecialistNames: () =>
    emergencyRoomCall(
      emergencyRoomClient.get<ApiEnvelope<SpecialistName[]>>("physicians/names"),
      "Failed to fetch specialists",
    ),

  getCasesWithDetails: (
    page = 1,
    limit = LIST_PAGE_SIZE,
    filters: CaseFilters = {},
    { quiet = false }: CallNotices = {},
  ) =>
    (quiet ? emergencyRoomQuietCall : emergencyRoomCall)(
      emergencyRoomClient.get<Paged<EmergencyCase>>("emergency-cases", casesQuery(page, limit, filters)),
      "Failed to fetch emergency cases",
    ),

  updateEmergencyCase: (id: number, update: CaseUpdate) =>
    emergencyRoomWrite(
      emergencyRoomClient.patch(`emergency-cases/${id}`, caseUpdateBody(update)),
      "Failed to update emergency case",
    ),

  deleteEmergencyCase: (id: number) =>
    emergencyRoomWrite(emergencyRoomClient.delete(`emergency-cases/${id}`), "Failed to delete emergency case"),

  getHospitals: () =>
    emergencyRoomCall(emergencyRoomClient.get<ApiEnvelope<Hospital[]>>("hospitals"), "Failed to fetch hospitals"),

  getErReports: () =>
    emergencyRoomCall(
      emergencyRoomClient.get<ApiEnvelope<ErGeneralReport>>("reports/general"),
      "Failed to fetch emergency room report",
    ),

  getErPatientReports: () =>
    emergencyRoomCall(
      emergencyRoomClient.get<ApiEnvelope<ErPatientReport>>("reports/patients"),
      "Failed to fetch emergency room patient report",
    ),

  getErSpecialistReports: () =>
    emergencyRoomCall(
      emergencyRoomClient.get<ApiEnvelope<ErPhysicianReport>>("reports/physicians"),
      "Failed to fetch emergency room specialist report",
    ),
};
