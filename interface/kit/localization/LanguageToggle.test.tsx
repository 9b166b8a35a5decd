// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { LanguageToggle, type LanguageToggleLook } from "./LanguageToggle";
import {
  LANGUAGE_STORAGE_KEY,
  changeLanguage,
  currentLanguage,
  initLocalization,
  useTranslation,
} from "./LocalizationService";

function LoginLabel() {
  const { t } = useTranslation();
  return <p data-testid="login">{t("auth.login")}</p>;
}

beforeEach(() => {
  initLocalization();
  void changeLanguage("ar");
});

afterEach(() => {
  cleanup();
});

describe.each<LanguageToggleLook>(["compact", "sidebar"])("LanguageToggle, %s look", (look) => {
  it("switches Arabic to English and back, redrawing texts and direction", () => {
    render(
      <>
        <LanguageToggle look={look} />
        <LoginLabel />
      </>,
    );
    expect(screen.getByTestId("login").textContent).toBe("تسجيل الدخول");

    fireEvent.click(screen.getByRole("button", { name: "English" }));
    expect(currentLanguage()).toBe("en");
    expect(localStorage.getItem(LANGUAGE_STORAGE_KEY)).toBe("en");
    expect(document.documentElement.getAttribute("dir")).toBe("ltr");
    expect(screen.getByTestId("login").textContent).toBe("Login");

    fireEvent.click(screen.getByRole("button", { name: "عربي" }));
    expect(currentLanguage()).toBe("ar");
    expect(document.documentElement.getAttribute("dir")).toBe("rtl");
    expect(screen.getByTestId("login").textContent).toBe("تسجيل الدخول");
  });

  it.each(["en-US", "fr", "ar-EG"])("offers Arabic while %s is current", (code) => {
    act(() => void changeLanguage(code));
    render(<LanguageToggle look={look} />);
    fireEvent.click(screen.getByRole("button", { name: "عربي" }));
    expect(currentLanguage()).toBe("ar");
    expect(screen.getByRole("button").textContent).toBe("English");
  });
});

describe("LanguageToggle looks", () => {
  it("compact: a light-ghost button of size sm with small text, 1.5 rem high", () => {
    render(<LanguageToggle look="compact" />);
    const classes = screen.getByRole("button").className.split(" ");
    expect(classes).toEqual(expect.arrayContaining(["text-neutral-700", "hover:bg-neutral-100", "h-6", "text-sm"]));
    expect(classes).not.toContain("h-8");
  });

  it("compact: the caller's height wins over the toggle's", () => {
    render(<LanguageToggle look="compact" className="h-7" />);
    const classes = screen.getByRole("button").className.split(" ");
    expect(classes).toContain("h-7");
    expect(classes).not.toContain("h-6");
  });

  it("sidebar: a full-width row with the translate icon and emerald hover", () => {
    render(<LanguageToggle look="sidebar" />);
    const button = screen.getByRole("button", { name: "English" });
    expect(button.className.split(" ")).toEqual(
      expect.arrayContaining([
        "w-full",
        "h-10",
        "text-xl",
        "text-neutral-500",
        "hover:bg-emerald-50/20",
        "hover:text-emerald-700",
        "duration-100",
      ]),
    );
    expect(button.querySelector("svg")?.getAttribute("aria-hidden")).toBe("true");
  });
});
