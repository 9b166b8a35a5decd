import { PrintHeading } from "../../kit/export";
import { useLanguage } from "../../kit/localization";
import { accountTitle, useSignedInAccount } from "./accountNames";

/**
 * The printed heading, named after the signed-in account. It reads the session itself, so the
 * report around it is not drawn again when the session ends: drawn again with its cache just
 * emptied, a report would ask the service for its figures once more with a dying session.
 */
export function AccountPrintHeading({ report }: { report: string }) {
  return <PrintHeading owner={accountTitle(useSignedInAccount(), useLanguage())} report={report} />;
}
