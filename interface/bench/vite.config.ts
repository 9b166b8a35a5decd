import { fileURLToPath } from "node:url";
import { defineConfig, mergeConfig } from "vite";
import interfaceConfig from "../vite.config";

const root = fileURLToPath(new URL(".", import.meta.url));

// Built apart from the interface, into a folder the caller names; never packed.
export default mergeConfig(
  interfaceConfig,
  defineConfig({
    root,
    publicDir: fileURLToPath(new URL("../public", import.meta.url)),
    build: { outDir: "dist", emptyOutDir: true },
  }),
);
