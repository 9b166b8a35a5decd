import { startTransition, useEffect, useState } from "react";
import { useNavigate } from "react-router";
import { loginPathForRole } from "../../core";
import { useSessionStore } from "../../core/session";

/**
 * Sends the user to the emergency-room sign-in once the session's access token is gone while the
 * screen is open (a 401 that no refresh could cure clears it); the polling has stopped by then.
 */
export function useSignInWhenSessionEnds(): void {
  const navigate = useNavigate();
  const [ended, setEnded] = useState(false);

  useEffect(
    () =>
      useSessionStore.subscribe((state, previous) => {
        if (!previous.accessToken || state.accessToken) return;
        // In a transition, like the sign-out's own move to the landing page: when the token went
        // because the user signed out, that move leaves this screen first and this one never runs.
        startTransition(() => setEnded(true));
      }),
    [],
  );

  useEffect(() => {
    if (ended) void navigate(loginPathForRole("emergency_room"));
  }, [ended, navigate]);
}
