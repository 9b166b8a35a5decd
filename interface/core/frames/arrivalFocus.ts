import { useEffect, type RefObject } from "react";

// Signing in replaces the whole page, and the focus would fall to its start with nothing said.
// The next workspace screen puts it on its heading instead, so a screen reader says where the user is.
let headingWanted = false;

/** The next workspace screen to be drawn takes the focus to its heading; `false` takes the wish back. */
export function focusHeadingOnArrival(wanted = true): void {
  headingWanted = wanted;
}

/** Focuses the first h1 inside `area` once it is drawn, if a sign-in asked for it. */
export function useArrivalFocus(area: RefObject<HTMLElement | null>): void {
  useEffect(() => {
    const within = area.current;
    if (!headingWanted || !within) return;
    const place = () => {
      const heading = within.querySelector<HTMLElement>("h1");
      if (!heading) return false;
      headingWanted = false;
      const active = document.activeElement;
      // A user quicker than the screen keeps the focus they chose.
      if (active && active !== document.body && active.isConnected) return true;
      if (!heading.hasAttribute("tabindex")) heading.tabIndex = -1;
      heading.focus();
      return true;
    };
    if (place()) return;
    // The screen may show "Loading..." first and draw its heading later.
    const observer = new MutationObserver(() => {
      if (place()) observer.disconnect();
    });
    observer.observe(within, { childList: true, subtree: true });
    return () => observer.disconnect();
  }, [area]);
}
