import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import type { Page } from "playwright-core";

const require = createRequire(import.meta.url);
const axeSource = readFileSync(require.resolve("axe-core/axe.min.js"), "utf8");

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

/**
 * Runs axe on the page as it is now and throws with every violation: its rule,
 * impact and the selectors of the elements at fault, so a failure says what to mend.
 */
export async function expectNoAxeViolations(page: Page, label: string): Promise<void> {
  // Evaluated rather than added as a script tag: the page's content policy refuses inline scripts.
  const loaded = await page.evaluate("typeof window.axe === 'object'");
  if (!loaded) await page.evaluate(axeSource);
  const violations = (await page.evaluate(() =>
    (
      window as unknown as {
        axe: { run: (context: Document, options: object) => Promise<{ violations: unknown[] }> };
      }
    ).axe
      .run(document, { resultTypes: ["violations"] })
      .then((result) => result.violations),
  )) as AxeViolation[];
  if (violations.length === 0) return;
  const lines = violations.map((violation) => {
    const targets = violation.nodes.map((node) => `    ${JSON.stringify(node.target)}`).join("\n");
    return `  ${violation.id} (${violation.impact ?? "no impact"}): ${violation.help}\n${targets}`;
  });
  throw new Error(`axe found ${violations.length} violation(s) on ${label}:\n${lines.join("\n")}`);
}
