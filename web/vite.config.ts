/// <reference types="vitest/config" />
import { defineConfig } from "vite";

// One page, one script, one style sheet: the host embeds exactly these files.
export default defineConfig({
  esbuild: { jsx: "automatic" },
  base: "./",
  build: {
    // Qt 6.4 WebEngine is Chromium 102.
    target: "chrome102",
    outDir: "dist",
    emptyOutDir: true,
    assetsInlineLimit: 0,
    cssCodeSplit: false,
    rollupOptions: {
      output: {
        inlineDynamicImports: true,
        entryFileNames: "assets/index.js",
        assetFileNames: "assets/[name][extname]",
      },
    },
  },
  server: { port: 1420, strictPort: true },
  test: {
    environment: "jsdom",
    globals: true,
    include: ["**/*.test.ts", "**/*.test.tsx"],
    exclude: ["node_modules/**", "dist/**"],
    setupFiles: ["./test-setup.ts"],
  },
});
