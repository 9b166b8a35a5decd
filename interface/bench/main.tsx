import { notifyManager, QueryClientProvider } from "@tanstack/react-query";
import { flushSync } from "react-dom";
import { createRoot } from "react-dom/client";
import { MemoryRouter } from "react-router";
import { createQueryClient } from "../app/queryClient";
import { useSessionStore } from "../core/session";
import type { Hospital } from "../core";
import { emergencyRoomKeys, type EmergencyCase, type ListPage } from "../emergency_room/api";
import { PatientCasesPage } from "../emergency_room/patients";
import { initLocalization } from "../kit/localization";
import "../main.css";

// The case list as a poll leaves it: the page answer replaced by a new one in which one row
// changed. The cache is filled by hand, so nothing here reaches a service.

initLocalization();

const STATUSES = ["AWAITING_RESPONSE", "WAITING_INSIDE", "ADMITTED", "REJECTED", "WAITING_OUTSIDE", "CANCELLED"];

function demoCase(id: number, version: number): EmergencyCase {
  const withFamily = id % 4 === 0;
  const person = (first: string) => [
    { language: "en", firstName: first, lastName: `Family ${id}` },
    { language: "ar", firstName: "سارة", lastName: `عائلة ${id}` },
  ];
  return {
    id,
    status: STATUSES[(id + version) % STATUSES.length],
    specialistId: id % 3 === 0 ? null : (id % 5) + 1,
    specialist: id % 3 === 0 ? null : { drName: `Dr. Physician ${id % 5}` },
    queueNumber: id % 3 === 0 ? null : id,
    symptoms: `Chest pain and shortness of breath, case ${id}`,
    location: `Room ${id % 12}`,
    createdAt: new Date(Date.UTC(2026, 11, 15, 8, id % 60)).toISOString(),
    patient: {
      nationalId: `10${String(id).padStart(8, "0")}`,
      dateOfBirth: "1980-05-17",
      translations: person("Sara"),
    },
    familyMember: withFamily ? { age: 7, translations: person("Omar") } : null,
  };
}

// Each poll's answer is parsed anew, so every object is new even where nothing changed.
function pageAnswer(rows: number, changedId: number, version: number): ListPage<EmergencyCase> {
  const cases = Array.from({ length: rows }, (_, index) => demoCase(index + 1, index + 1 === changedId ? version : 0));
  return { rows: JSON.parse(JSON.stringify(cases)), pagination: { total_count: rows * 3, total_pages: 3 } };
}

const hospitals: Hospital[] = [];
const queryClient = createQueryClient();
const listKey = emergencyRoomKeys.emergencyCases(0, 10, "all", "all");
// A token keeps the screen where it is; its 20 s polling never comes round during a measurement.
useSessionStore.getState().setTokens("bench", "bench");
// The cache tells its screens on a later task by default; here at once, so one flushSync holds
// the whole redraw a poll causes.
notifyManager.setScheduler((callback) => callback());
queryClient.setQueryData(emergencyRoomKeys.hospitalsList(), hospitals);

const root = createRoot(document.getElementById("root")!);

function median(values: number[]): number {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

async function nextFrame(): Promise<void> {
  await new Promise((done) => requestAnimationFrame(() => setTimeout(done, 0)));
}

interface Figures {
  rows: number;
  renderMedian: number;
  renderMax: number;
  withLayoutMedian: number;
  withLayoutMax: number;
  runs: number;
}

async function measure(rows: number, runs: number): Promise<Figures> {
  queryClient.setQueryData(listKey, pageAnswer(rows, 0, 0));
  flushSync(() =>
    root.render(
      <QueryClientProvider client={queryClient}>
        <MemoryRouter initialEntries={["/er/patients"]}>
          <PatientCasesPage />
        </MemoryRouter>
      </QueryClientProvider>,
    ),
  );
  await nextFrame();
  const drawn = document.querySelectorAll("tbody tr").length;
  if (drawn !== rows) throw new Error(`the list drew ${drawn} rows instead of ${rows}`);
  const render: number[] = [];
  const withLayout: number[] = [];
  for (let run = 1; run <= runs; run += 1) {
    const answer = pageAnswer(rows, 1 + (run % rows), run);
    const start = performance.now();
    // The cache tells the screen at once and React draws before flushSync returns.
    flushSync(() => queryClient.setQueryData(listKey, answer));
    const drawnAt = performance.now();
    void document.body.offsetHeight;
    const laidOutAt = performance.now();
    render.push(drawnAt - start);
    withLayout.push(laidOutAt - start);
    await nextFrame();
  }
  flushSync(() => root.render(null));
  return {
    rows,
    renderMedian: median(render),
    renderMax: Math.max(...render),
    withLayoutMedian: median(withLayout),
    withLayoutMax: Math.max(...withLayout),
    runs,
  };
}

declare global {
  interface Window {
    measureCaseList: (rows: number, runs: number) => Promise<Figures>;
  }
}

window.measureCaseList = measure;
