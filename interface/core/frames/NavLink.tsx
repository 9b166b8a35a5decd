import type { ReactNode } from "react";
import { Link, useLocation } from "react-router";
import { mergeClasses } from "../../kit/theme/mergeClasses";
import { pathMatches } from "../routes/matchPath";

export interface NavLinkProps {
  to: string;
  children: ReactNode;
}

// The longest label, "Emergency Rooms", needs 160 px on one line; the row leaves it about 166.
export const navRowLook =
  "flex h-10 w-full items-center gap-2 rounded-standard px-2 text-xl whitespace-nowrap transition-colors duration-100";

export function NavLink({ to, children }: NavLinkProps) {
  const active = pathMatches(useLocation().pathname, to);
  return (
    <Link
      to={to}
      aria-current={active ? "page" : undefined}
      className={mergeClasses(
        navRowLook,
        active
          ? "border border-secondary-600/20 bg-secondary-50/20 text-secondary-900 shadow-sm"
          : "text-neutral-500 hover:bg-secondary-50/10 hover:text-neutral-600",
      )}
    >
      {children}
    </Link>
  );
}
