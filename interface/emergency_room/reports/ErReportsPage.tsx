import { useState } from "react";
import { AccountPrintHeading } from "../../core";
import { Tabs, TabsList, TabsTrigger, TitledTabPanel } from "../../kit/controls";
import { PrintButton } from "../../kit/export";
import { directionOf, useLanguage, useTranslation } from "../../kit/localization";
import { ReportPanel } from "./ReportPanel";
import { generalTab, patientsTab, physiciansTab } from "./reportTabs";

const TABS = [generalTab, physiciansTab, patientsTab] as const;

/** The emergency room's three reports, one tab each; only the shown tab's panel exists. */
export function ErReportsPage() {
  const { t } = useTranslation();
  const language = useLanguage();
  const direction = directionOf(language);
  // Kept here, not in the address: coming back to the screen opens the first tab again.
  const [active, setActive] = useState<string>(generalTab.value);

  return (
    <Tabs value={active} onValueChange={setActive} dir={direction}>
      <TabsList className="sticky top-0 z-10 h-12 w-full justify-start shadow-sm print:hidden">
        {TABS.map((tab) => (
          <TabsTrigger key={tab.value} value={tab.value} className="h-full">
            {t(tab.tabKey)}
          </TabsTrigger>
        ))}
      </TabsList>
      <TitledTabPanel
        value={generalTab.value}
        title={t(generalTab.titleKey)}
        language={language}
        actions={<PrintButton />}
      >
        <AccountPrintHeading report={t(generalTab.titleKey)} />
        <ReportPanel tab={generalTab} language={language} />
      </TitledTabPanel>
      <TitledTabPanel
        value={physiciansTab.value}
        title={t(physiciansTab.titleKey)}
        language={language}
        actions={<PrintButton />}
      >
        <AccountPrintHeading report={t(physiciansTab.titleKey)} />
        <ReportPanel tab={physiciansTab} language={language} />
      </TitledTabPanel>
      <TitledTabPanel
        value={patientsTab.value}
        title={t(patientsTab.titleKey)}
        language={language}
        actions={<PrintButton />}
      >
        <AccountPrintHeading report={t(patientsTab.titleKey)} />
        <ReportPanel tab={patientsTab} language={language} />
      </TitledTabPanel>
    </Tabs>
  );
}
