import { LogOut, type LucideIcon } from "lucide-react";
import { useRef, type ReactNode } from "react";
import { LanguageToggle, useTranslation } from "../../kit/localization";
import { mergeClasses } from "../../kit/theme/mergeClasses";
import { useAuth } from "../auth/useAuth";
import { ShortcutsProvider } from "../shortcuts";
import { useArrivalFocus } from "./arrivalFocus";
import { NavLink, navRowLook } from "./NavLink";

export interface NavigationEntry {
  labelKey: string;
  to: string;
  Icon: LucideIcon;
}

/** A number shown on a navigation entry, with the words that say it to a screen reader. */
export interface NavigationCount {
  value: number;
  label: string;
}

export interface WorkspaceFrameProps {
  entries: readonly NavigationEntry[];
  mainClassName?: string;
  /** Counts by entry target; an entry without one, or with 0, shows none. */
  counts?: Readonly<Record<string, NavigationCount | undefined>>;
  /** Controls of the workspace placed above the language toggle. */
  tools?: ReactNode;
  children?: ReactNode;
}

function EntryCount({ count }: { count: NavigationCount }) {
  return (
    <>
      <span
        aria-hidden="true"
        className="ms-auto min-w-6 rounded-full bg-warning-600 px-1.5 text-center text-sm leading-6 font-bold text-white"
      >
        {count.value}
      </span>
      <span className="sr-only"> ({count.label})</span>
    </>
  );
}

function SignOutEntry() {
  const { t } = useTranslation();
  const { logout } = useAuth();
  return (
    <button
      type="button"
      onClick={() => void logout()}
      className={mergeClasses(navRowLook, "cursor-pointer text-neutral-500 hover:bg-error-50/20 hover:text-error-600")}
    >
      {/* The drawn arrow points right; English wants it pointing left. */}
      <LogOut aria-hidden="true" className="size-5 shrink-0 ltr:-scale-x-100" />
      <span className="rtl:ms-2">{t("auth.logout")}</span>
    </button>
  );
}

// The sidebar comes first in reading order, so it stands at the start side of either direction.
export function WorkspaceFrame({ entries, mainClassName, counts, tools, children }: WorkspaceFrameProps) {
  const { t } = useTranslation();
  const main = useRef<HTMLElement>(null);
  useArrivalFocus(main);
  return (
    <div className="flex h-screen w-full">
      <aside className="flex w-56 shrink-0 flex-col bg-white shadow-sm">
        <header className="p-3">
          <img src="/tekrin-wordmark.svg" alt="Tekrin" className="w-full" />
        </header>
        <nav className="flex flex-1 flex-col gap-1 px-1.5 py-3">
          {entries.map(({ labelKey, to, Icon }) => {
            const count = counts?.[to];
            return (
              <NavLink key={to} to={to}>
                <Icon aria-hidden="true" className="size-5 shrink-0" />
                <span className="rtl:ms-2">{t(labelKey)}</span>
                {count && count.value > 0 && <EntryCount count={count} />}
              </NavLink>
            );
          })}
        </nav>
        <div className="flex flex-col gap-1 px-1.5 py-3">
          {tools}
          <LanguageToggle look="sidebar" className="px-2" />
          <SignOutEntry />
        </div>
      </aside>
      <main ref={main} className={mergeClasses("flex-1 overflow-y-auto p-4", mainClassName)}>
        <ShortcutsProvider>{children}</ShortcutsProvider>
      </main>
    </div>
  );
}
