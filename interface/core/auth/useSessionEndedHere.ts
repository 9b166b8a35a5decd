import { useCallback, useRef } from "react";

interface Sight {
  pathname: string;
  signedIn: boolean;
}

/**
 * For the guards: tells whether the session just ended under the address they watch. The end's
 * own subscriber moves the user then; a guard redirecting too would race it to another address.
 * Each call records what the guard sees, so call it once per run of the guard's effect.
 */
export function useSessionEndedHere(): (pathname: string, signedIn: boolean) => boolean {
  const last = useRef<Sight | null>(null);
  return useCallback((pathname: string, signedIn: boolean) => {
    const before = last.current;
    last.current = { pathname, signedIn };
    return before !== null && before.pathname === pathname && before.signedIn && !signedIn;
  }, []);
}
