import { LogOut, type LucideIcon } from "lucide-react";
import type { ReactNode } from "react";
import { LanguageToggle, useTranslation } from "../../kit/localization";
import { mergeClasses } from "../../kit/theme/mergeClasses";
import { useAuth } from "../auth/useAuth";
import { NavLink, navRowLook } from "./NavLink";

export interface NavigationEntry {
  labelKey: string;
  to: string;
  Icon: LucideIcon;
}

export interface WorkspaceFrameProps {
  entries: readonly NavigationEntry[];
  mainClassName?: string;
  children?: ReactNode;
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
export function WorkspaceFrame({ entries, mainClassName, children }: WorkspaceFrameProps) {
  const { t } = useTranslation();
  return (
    <div className="flex h-screen w-full">
      <aside className="flex w-56 shrink-0 flex-col bg-white shadow-sm">
        <header className="p-3">
          <img src="/tekrin-wordmark.svg" alt="Tekrin" className="w-full" />
        </header>
        <nav className="flex flex-1 flex-col gap-1 px-1.5 py-3">
          {entries.map(({ labelKey, to, Icon }) => (
            <NavLink key={to} to={to}>
              <Icon aria-hidden="true" className="size-5 shrink-0" />
              <span className="rtl:ms-2">{t(labelKey)}</span>
            </NavLink>
          ))}
        </nav>
        <div className="flex flex-col gap-1 px-1.5 py-3">
          <LanguageToggle look="sidebar" className="px-2" />
          <SignOutEntry />
        </div>
      </aside>
      <main className={mergeClasses("flex-1 overflow-y-auto p-4", mainClassName)}>{children}</main>
    </div>
  );
}
