// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import ar from "../locales/ar.json";
import en from "../locales/en.json";
import {
  LANGUAGE_STORAGE_KEY,
  applyDirection,
  changeLanguage,
  currentLanguage,
  initLocalization,
  startLocalization,
  translate,
} from "./LocalizationService";

function documentState() {
  const root = document.documentElement;
  return { dir: root.getAttribute("dir"), lang: root.getAttribute("lang"), documentDir: document.dir };
}

function leaves(tree: object, prefix = ""): [string, string][] {
  return Object.entries(tree).flatMap(([name, value]) =>
    typeof value === "string" ? [[`${prefix}${name}`, value] as [string, string]] : leaves(value, `${prefix}${name}.`),
  );
}

beforeEach(() => {
  localStorage.clear();
  document.documentElement.removeAttribute("dir");
  document.documentElement.removeAttribute("lang");
});

afterEach(() => {
  vi.restoreAllMocks();
});

describe("start-up", () => {
  it("opens a first start in Arabic, right to left, and stores the choice", () => {
    const service = startLocalization();
    expect(service.language).toBe("ar");
    expect(service.translate("auth.login")).toBe("تسجيل الدخول");
    expect(documentState()).toEqual({ dir: "rtl", lang: "ar", documentDir: "rtl" });
    expect(localStorage.getItem(LANGUAGE_STORAGE_KEY)).toBe("ar");
  });

  it.each([
    // stored, texts of, login text, dir
    ["en", "en", "Login", "ltr"],
    ["ar", "ar", "تسجيل الدخول", "rtl"],
    ["en-US", "en-US", "Login", "ltr"],
    ["ar-EG", "ar-EG", "تسجيل الدخول", "ltr"],
    ["fr", "fr", "Login", "ltr"],
  ])("takes a stored %s as current: texts and direction follow it", (stored, language, loginText, dir) => {
    localStorage.setItem(LANGUAGE_STORAGE_KEY, stored);
    const service = startLocalization();
    expect(service.language).toBe(language);
    expect(service.translate("auth.login")).toBe(loginText);
    expect(documentState()).toEqual({ dir, lang: stored, documentDir: dir });
    expect(localStorage.getItem(LANGUAGE_STORAGE_KEY)).toBe(stored);
  });

  it("starts in Arabic with a warning when local storage cannot be used", () => {
    const warn = vi.spyOn(console, "warn").mockImplementation(() => {});
    vi.spyOn(Storage.prototype, "getItem").mockImplementation(() => {
      throw new DOMException("denied", "SecurityError");
    });
    vi.spyOn(Storage.prototype, "setItem").mockImplementation(() => {
      throw new DOMException("denied", "SecurityError");
    });
    const service = startLocalization();
    expect(service.language).toBe("ar");
    expect(documentState().dir).toBe("rtl");
    expect(warn).toHaveBeenCalled();
    expect(() => service.changeLanguage("en")).not.toThrow();
    expect(service.language).toBe("en");
  });
});

describe("lookup", () => {
  it.each([
    ["en", "er.patients.status.all", "er.patients.status.all"],
    ["ar", "er.patients.status.all", "جميع الحالات"],
    ["en-US", "er.patients.status.all", "er.patients.status.all"],
    ["en-US", "auth.errors.userNotFound", "User not found"],
    ["ar", "loginPage.errors.Invalid credentials", "اسم المستخدم أو كلمة المرور غير صحيحة"],
    ["en", "loginPage.errors.Invalid credentials", "Invalid username or password"],
    [
      "ar",
      "emergency-room-limit-reached-for-current-subscription-plan",
      ar["emergency-room-limit-reached-for-current-subscription-plan"],
    ],
    ["en", "er.patients.status.in_queue", "In Queue"],
    ["en", "no.such.key", "no.such.key"],
    ["ar", "no.such.key", "no.such.key"],
    ["ar", "pagination", "pagination"],
    ["en", "auth:login", "auth:login"],
  ])("in %s, %s gives %s", (language, key, expected) => {
    localStorage.setItem(LANGUAGE_STORAGE_KEY, language);
    expect(startLocalization().translate(key)).toBe(expected);
  });

  it("falls back to English for a key the Arabic dictionary lacks", () => {
    const service = startLocalization();
    service.i18n.addResource("en", "translation", "gallery.onlyEnglish", "Only in English");
    expect(service.translate("gallery.onlyEnglish")).toBe("Only in English");
  });

  it.each([
    ["en", { start: 11, end: 20, total: 45 }, "Showing 11 to 20 of 45 items"],
    ["ar", { start: 11, end: 20, total: 45 }, "عرض 11 إلى 20 من 45 عنصر"],
    ["en", { start: 1001, end: 1010, total: 123456 }, "Showing 1001 to 1010 of 123456 items"],
    ["en", { start: "<b>1</b>", end: "&", total: 3 }, "Showing <b>1</b> to & of 3 items"],
    ["ar", { start: 1, end: 10, total: 20, lng: "en", count: 2 }, "عرض 1 إلى 10 من 20 عنصر"],
  ])("fills pagination.showing in %s with %o unchanged", (language, values, expected) => {
    localStorage.setItem(LANGUAGE_STORAGE_KEY, language);
    expect(startLocalization().translate("pagination.showing", values)).toBe(expected);
  });

  it.each([
    ["en", en],
    ["ar", ar],
  ])("reaches every %s text by its dotted key", (language, dictionary) => {
    localStorage.setItem(LANGUAGE_STORAGE_KEY, language);
    const service = startLocalization();
    // Each placeholder filled with itself, so a reached text comes back unchanged.
    const selves = { page: "{{page}}", start: "{{start}}", end: "{{end}}", total: "{{total}}" };
    const unreachable = leaves(dictionary).filter(([key, text]) => service.translate(key, selves) !== text);
    expect(unreachable).toEqual([]);
  });
});

describe("changing the language", () => {
  it("stores the code, switches texts, direction and lang, and tells listeners", async () => {
    const service = startLocalization();
    const heard: string[] = [];
    const stopListening = service.onLanguageChanged((code) => heard.push(code));

    await service.changeLanguage("en");
    expect(localStorage.getItem(LANGUAGE_STORAGE_KEY)).toBe("en");
    expect(service.language).toBe("en");
    expect(service.translate("auth.logout")).toBe("Logout");
    expect(documentState()).toEqual({ dir: "ltr", lang: "en", documentDir: "ltr" });

    await service.changeLanguage("ar");
    expect(documentState()).toEqual({ dir: "rtl", lang: "ar", documentDir: "rtl" });
    stopListening();
    await service.changeLanguage("en");
    expect(heard).toEqual(["en", "ar"]);
  });

  it("is remembered by the next start", async () => {
    await startLocalization().changeLanguage("en");
    const next = startLocalization();
    expect(next.language).toBe("en");
    expect(documentState().dir).toBe("ltr");
  });
});

describe("applyDirection", () => {
  it.each([
    ["ar", "rtl"],
    ["en", "ltr"],
    ["ar-EG", "ltr"],
    ["AR", "ltr"],
    ["en-US", "ltr"],
  ])("sets %s to %s", (code, dir) => {
    applyDirection(code);
    expect(documentState()).toEqual({ dir, lang: code, documentDir: dir });
  });
});

describe("the shared service", () => {
  it("is created once and serves the global translate", async () => {
    const service = initLocalization();
    expect(initLocalization()).toBe(service);
    await changeLanguage("en");
    expect(currentLanguage()).toBe("en");
    expect(translate("loginPage.errors.Invalid credentials")).toBe("Invalid username or password");
    await changeLanguage("ar");
    expect(translate("loginPage.errors.Invalid credentials")).toBe("اسم المستخدم أو كلمة المرور غير صحيحة");
    expect(documentState().dir).toBe("rtl");
  });
});
