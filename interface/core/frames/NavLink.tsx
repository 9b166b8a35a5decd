import { useEffect, useRef, type ReactNode } from "react";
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

// Each screen draws its own frame, so following an entry replaces the link that had the focus and
// the focus falls to the page's start. The new frame's same entry takes it back.
let followedEntry: string | null = null;

export function NavLink({ to, children }: NavLinkProps) {
  const active = pathMatches(useLocation().pathname, to);
  const link = useRef<HTMLAnchorElement>(null);
  useEffect(() => {
    if (followedEntry !== to) return;
    followedEntry = null;
    if (document.activeElement === document.body || document.activeElement === null) link.current?.focus();
  }, [to]);
  return (
    <Link
      ref={link}
      to={to}
      onClick={() => {
        // The current screen's entry leads nowhere new; nothing is replaced.
        if (!active) followedEntry = to;
      }}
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
