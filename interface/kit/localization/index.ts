export * from "./LocalizationService";
export { formatAge, formatDateTime, type DateInput } from "./formatting";
export { LanguageToggle, otherLanguage, type LanguageToggleLook, type LanguageToggleProps } from "./LanguageToggle";
