import { LanguageToggle, useLanguage } from "../kit/localization";
import { NotificationHost } from "../kit/notifications";
import { ButtonSection, BadgeSection, FieldSection, TableSection, TabsSection } from "./ControlSections";
import { NotificationSection, ScreenSection } from "./FeedbackSections";
import { PaletteSection, TypeSection } from "./ThemeSections";

/** Every control, variant, notice and screen of the kit, in the current language. */
export function Gallery() {
  const language = useLanguage();
  return (
    <>
      <main className="mx-auto flex max-w-7xl flex-col gap-6 p-6">
        <header data-testid="gallery-header" className="flex items-center justify-between gap-4">
          <h1 className="text-3xl font-bold text-secondary-800">Tekrin kit gallery ({language})</h1>
          <div className="flex items-center gap-4">
            <div className="w-48">
              <LanguageToggle look="sidebar" />
            </div>
            <LanguageToggle />
          </div>
        </header>
        <PaletteSection />
        <TypeSection />
        <ButtonSection />
        <FieldSection />
        <TableSection />
        <TabsSection />
        <BadgeSection />
        <NotificationSection />
        <ScreenSection />
      </main>
      <NotificationHost />
    </>
  );
}
