// Builds the interface into one module script, the scripts it loads later (lazyScripts) and one
// stylesheet, under the names the packaged pages and the host's packed map use exactly; the pages
// themselves and the page-level images are packed from ../assets as written.
// The built files' names come from ../assets/page_contract.json, which the host's build reads too.
import { readFileSync } from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import type { Plugin } from "vite";
import type { PreRenderedAsset, PreRenderedChunk } from "rollup";
import react from "@vitejs/plugin-react";
import tailwindcss from "@tailwindcss/vite";
import { defineConfig } from "vitest/config";

const uiDir = path.dirname(fileURLToPath(import.meta.url));
const assetsDir = path.resolve(uiDir, "../assets");

interface PageContract {
  builtFiles: {
    script: string;
    stylesheet: string;
    lazyScripts: Record<string, string>;
    images: Record<string, string>;
  };
}
const { builtFiles } = JSON.parse(readFileSync(path.join(assetsDir, "page_contract.json"), "utf8")) as PageContract;
// "/index.html" refers to these two names, so they never change between builds.
const entryFileName = builtFiles.script;
const stylesheetFileName = builtFiles.stylesheet;
// Images the script imports from ../assets/images, by source name.
const imageFileNames = builtFiles.images;
// Modules the script loads with import() only when first needed, by source name.
const lazyScriptFileNames = builtFiles.lazyScripts;

function assetFileName(asset: PreRenderedAsset): string {
  const sources = [...asset.originalFileNames, ...asset.names];
  if (sources.some((name) => name.endsWith(".css"))) return stylesheetFileName;
  for (const source of sources) {
    const mapped = imageFileNames[path.basename(source)];
    if (mapped) return mapped;
  }
  // The host serves a fixed set of packaged files; anything else would be a broken reference.
  throw new Error(`The build emitted ${sources.join(", ") || "an unnamed asset"}, which has no packaged name`);
}

function chunkFileName(chunk: PreRenderedChunk): string {
  const source = chunk.facadeModuleId ? path.basename(chunk.facadeModuleId) : "";
  const mapped = lazyScriptFileNames[source];
  if (mapped) return mapped;
  // As for assets: a chunk the host does not package would fail to load in the program.
  throw new Error(`The build emitted a script for ${source || chunk.name}, which has no packaged name`);
}

// Test files under ../tests/ui live outside this folder; let their bare imports ("react",
// "@testing-library/react") resolve from here, where node_modules is.
function resolveOutsideImportsFromHere(): Plugin {
  const anchor = path.join(uiDir, "main.tsx");
  return {
    name: "ostrelan-resolve-outside-imports",
    enforce: "pre",
    async resolveId(source, importer, options) {
      if (!importer || importer.startsWith(uiDir + path.sep)) return null;
      if (source.startsWith(".") || source.startsWith("/") || source.startsWith("\0")) return null;
      return this.resolve(source, anchor, { ...options, skipSelf: true });
    },
  };
}

export default defineConfig({
  root: uiDir,
  base: "/",
  publicDir: false,
  plugins: [react(), tailwindcss(), resolveOutsideImportsFromHere()],
  resolve: {
    alias: { "@assets": assetsDir },
  },
  server: {
    fs: { allow: [uiDir, assetsDir, path.resolve(uiDir, "../tests/ui")] },
  },
  build: {
    outDir: path.resolve(uiDir, "dist"),
    emptyOutDir: true,
    assetsInlineLimit: 0,
    cssCodeSplit: false,
    modulePreload: false,
    reportCompressedSize: false,
    rollupOptions: {
      input: path.join(uiDir, "main.tsx"),
      preserveEntrySignatures: false,
      output: {
        entryFileNames: entryFileName,
        chunkFileNames: chunkFileName,
        assetFileNames: assetFileName,
      },
    },
  },
  test: {
    environment: "jsdom",
    globals: true,
    include: ["**/*.test.{ts,tsx}", "../tests/ui/**/*.test.{ts,tsx}"],
    exclude: ["**/node_modules/**", "dist/**"],
    setupFiles: [path.join(uiDir, "vitest.setup.ts"), path.resolve(uiDir, "../tests/ui/support/consoleGuard.ts")],
  },
});
