import { nameInLanguage, type NameTranslation } from "../api/records";
import { useSessionStore } from "../session";
import type { AccountRecord, SessionState } from "../session/SessionStore";

type Translated = { translations?: NameTranslation[] | null } | null | undefined;

function text(value: unknown): string {
  return typeof value === "string" ? value : "";
}

/**
 * How a signed-in account is named on paper: an organization by its name, a room by its type and
 * hospital; the user name when the record has neither in the language.
 */
export function accountTitle(record: AccountRecord | null, language: string): string {
  if (!record) return "";
  const own = nameInLanguage(record as Translated, language);
  const room = [record.standardType, record.hospital]
    .map((part) => nameInLanguage(part as Translated, language))
    .filter(Boolean)
    .join(" - ");
  return own || room || text(record.userName);
}

/** The account as a file name shows it: its user name, which is ASCII already. */
export function accountFileName(record: AccountRecord | null): string {
  return text(record?.userName);
}

function accountOf(state: SessionState): AccountRecord | null {
  return state.authType === "organization" ? state.organization : state.emergencyRoom;
}

/** The account signed in now, for a screen that shows its name. */
export function useSignedInAccount(): AccountRecord | null {
  return useSessionStore(accountOf);
}

/** The account signed in at this moment, for an action that needs it once. */
export function signedInAccount(): AccountRecord | null {
  return accountOf(useSessionStore.getState());
}
