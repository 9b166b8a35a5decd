import { clsx, type ClassValue } from "clsx";
import { extendTailwindMerge } from "tailwind-merge";

const paletteNames = ["neutral", "primary", "secondary", "error", "warning", "success", "info", "emerald", "red"];
const palettePattern = new RegExp(`^(${paletteNames.join("|")})-\\d{2,3}$`);
const plainColors = new Set(["white", "black", "transparent", "current", "inherit"]);

// Only our palette names count as colours, so a custom size such as
// "text-display" is not mistaken for a text colour and dropped.
const isPaletteColor = (value: string) => palettePattern.test(value) || plainColors.has(value);

const mergeTailwind = extendTailwindMerge({
  override: {
    theme: {
      color: [isPaletteColor],
    },
  },
  extend: {
    theme: {
      text: ["display"],
      radius: ["standard", "chart"],
      font: ["zain"],
    },
  },
});

export function mergeClasses(...entries: ClassValue[]): string {
  return mergeTailwind(clsx(entries));
}
