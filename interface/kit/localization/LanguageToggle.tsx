import { Languages } from "lucide-react";
import { Button } from "../controls/Button";
import { mergeClasses } from "../theme/mergeClasses";
import { changeLanguage, useLanguage } from "./LocalizationService";

export type LanguageToggleLook = "compact" | "sidebar";

export interface LanguageToggleProps {
  /** "compact" in the corner of the sign-in screens, "sidebar" in the workspace frames. */
  look?: LanguageToggleLook;
  className?: string;
}

/** The language to switch to: any code other than exactly "ar" offers Arabic. */
export function otherLanguage(code: string): "ar" | "en" {
  return code === "ar" ? "en" : "ar";
}

// Each label names its language in its own script.
const LABELS = { en: "English", ar: "عربي" } as const;

export function LanguageToggle({ look = "compact", className }: LanguageToggleProps) {
  const target = otherLanguage(useLanguage());
  const label = LABELS[target];
  const toggle = () => void changeLanguage(target);

  if (look === "sidebar") {
    return (
      <button
        type="button"
        lang={target}
        onClick={toggle}
        className={mergeClasses(
          "flex h-10 w-full cursor-pointer items-center gap-2 rounded-standard px-3 text-xl text-neutral-500 transition-colors duration-100 hover:bg-emerald-50/20 hover:text-emerald-700",
          className,
        )}
      >
        <Languages aria-hidden="true" className="size-5 shrink-0" />
        <span>{label}</span>
      </button>
    );
  }

  return (
    <Button variant="light-ghost" size="sm" lang={target} onClick={toggle} className={mergeClasses("h-6", className)}>
      {label}
    </Button>
  );
}
