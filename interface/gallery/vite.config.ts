import { fileURLToPath } from "node:url";
import { defineConfig, mergeConfig } from "vite";
import interfaceConfig from "../vite.config";

const root = fileURLToPath(new URL(".", import.meta.url));

// The gallery builds into its own folder so that it never reaches interface/dist,
// which the desktop program packs.
export default mergeConfig(
  interfaceConfig,
  defineConfig({
    root,
    publicDir: fileURLToPath(new URL("../public", import.meta.url)),
    build: { outDir: "dist", emptyOutDir: true },
  }),
);
