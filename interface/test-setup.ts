import "@testing-library/jest-dom/vitest";
import { cleanup, configure } from "@testing-library/react";
import { afterAll, afterEach } from "vitest";
import { changeLanguage, currentLanguage, DEFAULT_LANGUAGE } from "./kit/localization";

// Lazy screens load through dynamic imports; on a loaded two-core machine that can take longer than the
// one-second default wait, so waits for a condition get a roomier ceiling (they still end as soon as it holds).
configure({ asyncUtilTimeout: 5000 });

// Vitest runs without globals, so Testing Library cannot register its own clean-up.
afterEach(() => {
  cleanup();
  localStorage.clear();
});

// Files share a worker's modules, so the next file starts in the interface's first language,
// as the application does, whatever this one switched to.
afterAll(async () => {
  if (currentLanguage() !== DEFAULT_LANGUAGE) await changeLanguage(DEFAULT_LANGUAGE);
  localStorage.clear();
});
