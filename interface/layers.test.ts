// @vitest-environment node
import { resolve } from "node:path";
import { ESLint } from "eslint";
import { describe, expect, it } from "vitest";

const root = `${resolve(import.meta.dirname, "..")}/`;

// The project's own ESLint set-up, without type information: these snippets are
// not files of any TypeScript project, and only the import rules matter here.
// The cycle rule's shortcut reads the files on disk, which never hold the
// snippet, so it walks the imports instead.
const eslint = new ESLint({
  cwd: root,
  overrideConfig: {
    files: ["**/*.{ts,tsx}"],
    languageOptions: { parserOptions: { projectService: false } },
    rules: {
      "@typescript-eslint/no-floating-promises": "off",
      "@typescript-eslint/no-misused-promises": "off",
      "import/no-cycle": ["error", { disableScc: true }],
    },
  },
});

async function importRuleHits(file: string, source: string): Promise<string[]> {
  const [result] = await eslint.lintText(`${source}\nexport const probe = 1;\n`, { filePath: `${root}${file}` });
  return result.messages.map((message) => message.ruleId ?? message.message).filter((id) => id.startsWith("import/"));
}

// The first lint loads ESLint's plugins and parses the imported files: slow on a busy machine.
describe("layers of the interface", { timeout: 60_000 }, () => {
  // Each import names a real file, so the rule sees where the import lands.
  it.each([
    ["kit", "interface/kit/theme/probe.ts", 'import "../../core/auth/AuthGuard";'],
    ["kit", "interface/kit/theme/probe.ts", 'import "../../organization/DashboardScreen";'],
    ["core", "interface/core/auth/probe.ts", 'import "../../organization/DashboardScreen";'],
    ["core", "interface/core/auth/probe.ts", 'import "../../emergency_room/PatientsScreen";'],
    ["core", "interface/core/signin/probe.test.tsx", 'import "../../app/AuthenticatedRoutes";'],
    ["organization", "interface/organization/probe.tsx", 'import "../emergency_room/PatientsScreen";'],
    ["emergency_room", "interface/emergency_room/probe.tsx", 'import "../organization/DashboardScreen";'],
    ["emergency_room", "interface/emergency_room/probe.tsx", 'import "../app/RouteTable";'],
    ["gallery", "interface/gallery/probe.tsx", 'import "../core/auth/AuthGuard";'],
    ["e2e", "e2e/probe.ts", 'import "../interface/kit/theme/mergeClasses";'],
  ])("refuses from %s (%s): %s", async (_layer, file, source) => {
    expect(await importRuleHits(file, source)).toEqual(["import/no-restricted-paths"]);
  });

  it.each([
    ["app imports a workspace", "interface/app/probe.tsx", 'import "../organization/DashboardScreen";'],
    ["a workspace imports core", "interface/organization/probe.tsx", 'import "../core/frames/OrganizationFrame";'],
    ["a workspace imports kit", "interface/emergency_room/probe.tsx", 'import "../kit/controls";'],
    ["core imports kit", "interface/core/auth/probe.ts", 'import "../../kit/screens";'],
    ["the gallery imports kit", "interface/gallery/probe.tsx", 'import "../kit/controls";'],
  ])("allows: %s", async (_case, file, source) => {
    expect(await importRuleHits(file, source)).toEqual([]);
  });

  it("finds a cycle through TypeScript files", async () => {
    // Button imports mergeClasses, so mergeClasses importing Button closes a loop.
    const hits = await importRuleHits(
      "interface/kit/theme/mergeClasses.ts",
      'import { Button } from "../controls/Button";\nexport const probe2 = Button;',
    );
    expect(hits).toEqual(["import/no-cycle"]);
  });
});
