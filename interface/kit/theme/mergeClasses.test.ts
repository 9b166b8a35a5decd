// @vitest-environment node
import { describe, expect, it } from "vitest";
import { mergeClasses } from "./mergeClasses";

describe("mergeClasses", () => {
  it.each([
    ["later palette fill wins", ["bg-secondary-500", "bg-primary-525"], "bg-primary-525"],
    [
      "intermediate shades conflict with full ones",
      ["hover:bg-neutral-725", "hover:bg-neutral-750"],
      "hover:bg-neutral-750",
    ],
    ["opacity shades conflict", ["bg-neutral-100/40", "bg-emerald-50/50"], "bg-emerald-50/50"],
    ["text colour and text size are separate", ["text-secondary-800", "text-4xl"], "text-secondary-800 text-4xl"],
    [
      "display size is a size, not a colour",
      ["text-neutral-800 text-xl", "text-display"],
      "text-neutral-800 text-display",
    ],
    ["display size conflicts with other sizes", ["text-display", "text-sm"], "text-sm"],
    ["standard radius conflicts with other radii", ["rounded-standard", "rounded-none"], "rounded-none"],
    ["custom radius wins over a default one", ["rounded-md", "rounded-standard"], "rounded-standard"],
    ["ring colour from a palette", ["focus:ring-success-300", "focus:ring-error-300"], "focus:ring-error-300"],
    ["size replaces height and width", ["h-9 w-9 px-6", "size-6"], "px-6 size-6"],
    [
      "different variants do not conflict",
      ["hover:bg-primary-50", "active:bg-primary-100"],
      "hover:bg-primary-50 active:bg-primary-100",
    ],
  ])("%s", (_name, entries, expected) => {
    expect(mergeClasses(...entries)).toBe(expected);
  });

  it("skips empty and false entries and honours condition maps", () => {
    expect(
      mergeClasses("p-4", false, null, undefined, "", { "text-red-400": true, "text-neutral-800": false }, [
        "m-1",
        ["p-2"],
      ]),
    ).toBe("text-red-400 m-1 p-2");
  });
});
