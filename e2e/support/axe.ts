import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import type { Page } from "playwright-core";

const require = createRequire(import.meta.url);
/** axe-core's script, for pages reached without Playwright (the desktop window's driver). */
export const axeSource = readFileSync(require.resolve("axe-core/axe.min.js"), "utf8");

interface AxeNode {
  target: unknown[];
  failureSummary?: string;
}
interface AxeViolation {
  id: string;
  impact: string | null;
  help: string;
  nodes: AxeNode[];
}

/** What a page that is no screen of the program (the kit gallery) leaves out, each with its reason. */
export interface AxeScope {
  /** Selectors of parts to leave unchecked. */
  exclude?: string[];
  /** Rules that do not run, by id. */
  skipRules?: string[];
}

/**
 * Runs axe on the page as it is now and throws with every violation: its rule,
 * impact and the selectors of the elements at fault, so a failure says what to mend.
 */
export async function expectNoAxeViolations(page: Page, label: string, scope: AxeScope = {}): Promise<void> {
  // Colours are measured as drawn: a dialog or notice still fading in reads paler than it is. Running
  // animations with an end are let finish; endless ones (the loading spinner) are left turning.
  await page.evaluate(() =>
    Promise.all(
      document
        .getAnimations()
        .filter(
          (animation) =>
            animation.playState === "running" && Number.isFinite(Number(animation.effect?.getComputedTiming().endTime)),
        )
        .map((animation) => animation.finished.catch(() => undefined)),
    ),
  );
  // Evaluated rather than added as a script tag: the page's content policy refuses inline scripts.
  const loaded = await page.evaluate("typeof window.axe === 'object'");
  if (!loaded) await page.evaluate(axeSource);
  const violations = (await page.evaluate(
    ({ exclude, skipRules }) =>
      (
        window as unknown as {
          axe: { run: (context: object, options: object) => Promise<{ violations: unknown[] }> };
        }
      ).axe
        .run(exclude.length > 0 ? { exclude: exclude.map((selector) => [selector]) } : document, {
          resultTypes: ["violations"],
          rules: Object.fromEntries(skipRules.map((rule) => [rule, { enabled: false }])),
        })
        .then((result) => result.violations),
    { exclude: scope.exclude ?? [], skipRules: scope.skipRules ?? [] },
  )) as AxeViolation[];
  if (violations.length === 0) return;
  const lines = violations.map((violation) => {
    const targets = violation.nodes.map((node) => `    ${JSON.stringify(node.target)}`).join("\n");
    return `  ${violation.id} (${violation.impact ?? "no impact"}): ${violation.help}\n${targets}`;
  });
  throw new Error(`axe found ${violations.length} violation(s) on ${label}:\n${lines.join("\n")}`);
}
