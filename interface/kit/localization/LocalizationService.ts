/*
 * The interface's two languages and the document direction.
 *
 * Start-up: call `initLocalization()` once in main.tsx before the first
 * `render`; it picks the stored language (Arabic on a first start) and sets
 * the document's `dir` and `lang` so the first screen is already drawn in the
 * right direction. Later calls return the same service.
 *
 * Screens: `const { t } = useTranslation()` redraws on a language change;
 * `useLanguage()` gives the current code and `directionOf(code)` the `dir`
 * for tables, tabs, select lists and dialogs.
 * Code outside screens: `translate(key, values)` and `currentLanguage()`
 * (the service client's language header); `changeLanguage(code)` and
 * `onLanguageChanged(listener)` for everything else.
 */
import i18next, { type i18n } from "i18next";
import { initReactI18next, useTranslation as useI18nextTranslation } from "react-i18next";
import ar from "../locales/ar.json";
import en from "../locales/en.json";

export type LanguageCode = "ar" | "en";
export type TextDirection = "rtl" | "ltr";
export type PlaceholderValues = Record<string, string | number>;

// Anything else may write this entry, so the stored code is any string.
export const LANGUAGE_STORAGE_KEY = "tekrin-language";
export const DEFAULT_LANGUAGE: LanguageCode = "ar";
export const FALLBACK_LANGUAGE: LanguageCode = "en";

export function directionOf(code: string): TextDirection {
  return code === "ar" ? "rtl" : "ltr";
}

export function applyDirection(code: string): void {
  const direction = directionOf(code);
  document.dir = direction;
  document.documentElement.setAttribute("lang", code);
  document.documentElement.setAttribute("dir", direction);
}

function readStoredLanguage(): string | null {
  try {
    const stored = window.localStorage.getItem(LANGUAGE_STORAGE_KEY);
    // An empty entry names no language; i18next would treat it as "no language set".
    return stored && stored.trim() ? stored : null;
  } catch (error) {
    console.warn("Stored language could not be read:", error);
    return null;
  }
}

function storeLanguage(code: string): void {
  try {
    window.localStorage.setItem(LANGUAGE_STORAGE_KEY, code);
  } catch (error) {
    console.warn("Language choice could not be stored:", error);
  }
}

export class LocalizationService {
  constructor(readonly i18n: i18n) {}

  get language(): string {
    return this.i18n.language;
  }

  translate(key: string, values?: PlaceholderValues): string {
    // Under `replace`, a placeholder named like an i18next option (count, lng, ...) stays a placeholder.
    return this.i18n.t(key, { replace: values ?? {} }) as string;
  }

  changeLanguage(code: string): Promise<void> {
    storeLanguage(code);
    return this.i18n.changeLanguage(code).then(() => undefined);
  }

  onLanguageChanged(listener: (code: string) => void): () => void {
    this.i18n.on("languageChanged", listener);
    return () => this.i18n.off("languageChanged", listener);
  }
}

function createI18n(language: string): i18n {
  const instance = i18next.createInstance();
  void instance.init({
    resources: { en: { translation: en }, ar: { translation: ar } },
    lng: language,
    fallbackLng: FALLBACK_LANGUAGE,
    // One namespace; keys may hold blanks, hyphens and underscores but never a colon.
    nsSeparator: false,
    interpolation: { escapeValue: false, prefix: "{{", suffix: "}}" },
    // A branch of the tree is not a text: show its key as for a missing one.
    returnedObjectHandler: (key: string) => key,
    // Both dictionaries are bundled, so the instance is ready when init returns.
    initAsync: false,
  });
  return instance;
}

/** Runs the start-up order on a fresh instance; `initLocalization` keeps the shared one. */
export function startLocalization(): LocalizationService {
  let language = readStoredLanguage();
  if (language === null) {
    language = DEFAULT_LANGUAGE;
    storeLanguage(language);
  }
  const service = new LocalizationService(createI18n(language));
  service.onLanguageChanged(applyDirection);
  applyDirection(service.language);
  return service;
}

let shared: LocalizationService | undefined;

export function initLocalization(): LocalizationService {
  if (!shared) {
    shared = startLocalization();
    // Lets react-i18next's own hooks and components find the shared instance.
    initReactI18next.init(shared.i18n);
  }
  return shared;
}

/** The shared service, started on first use if main.tsx has not done so yet. */
export function localization(): LocalizationService {
  return initLocalization();
}

export function translate(key: string, values?: PlaceholderValues): string {
  return localization().translate(key, values);
}

export function currentLanguage(): string {
  return localization().language;
}

export function changeLanguage(code: string): Promise<void> {
  return localization().changeLanguage(code);
}

export function onLanguageChanged(listener: (code: string) => void): () => void {
  return localization().onLanguageChanged(listener);
}

/** `t` of the shared service; the calling component redraws on every language change. */
export function useTranslation() {
  return useI18nextTranslation(undefined, { i18n: localization().i18n });
}

export function useLanguage(): string {
  return useTranslation().i18n.language;
}
