// @vitest-environment jsdom
import { describe, expect, it } from "vitest";
import type { EmergencyCase } from "../api";
import { caseRows } from "./casesTable";

const born = (id: number, dateOfBirth: string): EmergencyCase => ({
  id,
  status: "WAITING_INSIDE",
  patient: {
    nationalId: `NID-${id}`,
    dateOfBirth,
    translations: [{ language: "en", firstName: "Sara", lastName: "Haddad" }],
  },
});

describe("caseRows", () => {
  it("keeps the row of a case a refresh left unchanged, and makes one for a changed case", () => {
    const first = born(1, "1990-06-01");
    const second = born(2, "1985-01-20");
    const day = new Date(2026, 11, 15, 9);
    const [row1, row2] = caseRows([first, second], "en", day);
    const changed = { ...second, status: "ADMITTED" };
    const [again1, again2] = caseRows([first, changed], "en", day);
    expect(again1).toBe(row1);
    expect(again2).not.toBe(row2);
    expect(again2.emergencyCase.status).toBe("ADMITTED");
  });

  it("works the cells out again in another language and on another day", () => {
    const birthday = born(3, "1990-12-16");
    const [before] = caseRows([birthday], "en", new Date(2026, 11, 15, 23));
    const [nextDay] = caseRows([birthday], "en", new Date(2026, 11, 16, 8));
    expect([before.cells.age, nextDay.cells.age]).toEqual(["35 years old", "36 years old"]);
    const [arabic] = caseRows([birthday], "ar", new Date(2026, 11, 16, 8));
    expect(arabic).not.toBe(nextDay);
    expect(arabic.cells.name).toBe("N/A");
  });
});
