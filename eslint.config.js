import js from "@eslint/js";
import { defineConfig, globalIgnores } from "eslint/config";
import importPlugin from "eslint-plugin-import";
import reactHooks from "eslint-plugin-react-hooks";
import globals from "globals";
import tseslint from "typescript-eslint";

const interfaceDir = (name) => `./interface/${name}`;
const workspaces = [interfaceDir("organization"), interfaceDir("emergency_room")];

// Imports run one way: app → workspaces → core → kit. The gallery shows the kit
// to its developers and is never packed, so it leans on the kit alone and nothing
// leans on it. Tests live beside their code and keep their layer's rules.
const layerZones = [
  {
    target: interfaceDir("kit"),
    from: [interfaceDir("core"), ...workspaces, interfaceDir("app"), interfaceDir("gallery")],
    message: "The kit stands on its own: it imports no other part of the interface",
  },
  {
    target: interfaceDir("core"),
    from: [...workspaces, interfaceDir("app"), interfaceDir("gallery")],
    message: "Core sits below the workspaces and the application root",
  },
  {
    target: interfaceDir("organization"),
    from: [interfaceDir("emergency_room"), interfaceDir("app"), interfaceDir("gallery")],
    message: "The organization workspace imports only core and kit; app puts the workspaces together",
  },
  {
    target: interfaceDir("emergency_room"),
    from: [interfaceDir("organization"), interfaceDir("app"), interfaceDir("gallery")],
    message: "The emergency room workspace imports only core and kit; app puts the workspaces together",
  },
  {
    target: interfaceDir("gallery"),
    from: [interfaceDir("core"), ...workspaces, interfaceDir("app")],
    message: "The gallery shows the kit and imports nothing else of the interface",
  },
  {
    target: "./e2e",
    from: "./interface",
    message: "End-to-end tests drive the built product, not its source",
  },
];

export default defineConfig([
  globalIgnores(["**/node_modules/", "**/dist/", "build/", "build-*/"]),
  js.configs.recommended,
  tseslint.configs.recommended,
  {
    files: ["**/*.{ts,tsx}"],
    languageOptions: {
      parserOptions: { projectService: true, tsconfigRootDir: import.meta.dirname },
    },
    rules: {
      // A promise nobody awaits loses its error; these two catch that.
      "@typescript-eslint/no-floating-promises": "error",
      "@typescript-eslint/no-misused-promises": ["error", { checksVoidReturn: { attributes: false } }],
      "@typescript-eslint/no-unused-vars": ["error", { argsIgnorePattern: "^_", varsIgnorePattern: "^_" }],
    },
  },
  {
    files: ["interface/**/*.{ts,tsx}"],
    extends: [reactHooks.configs.flat["recommended-latest"]],
  },
  {
    // A test's probe component hands what it rendered to the test through an outer variable.
    files: ["interface/**/*.test.tsx", "interface/**/*.testkit.tsx"],
    rules: { "react-hooks/globals": "off" },
  },
  {
    files: ["**/*.{js,mjs,ts,tsx}"],
    plugins: { import: importPlugin },
    // The TypeScript parser reads the imported files too, so cycles through .ts files are seen.
    // Packages never import our files, so no cycle runs through them: reading their sources
    // for the cycle search took two thirds of the whole lint.
    settings: { ...importPlugin.flatConfigs.typescript.settings, "import/ignore": ["node_modules"] },
    rules: {
      "import/no-cycle": "error",
      "import/no-self-import": "error",
      "import/no-restricted-paths": ["error", { basePath: import.meta.dirname, zones: layerZones }],
    },
  },
  {
    files: ["**/*.{js,mjs}"],
    languageOptions: { globals: globals.node },
  },
]);
