/// <reference types="vitest/config" />
import { defineConfig, type Plugin } from "vite";

/**
 * The page may load code, styles, pictures and media only from the app's own
 * origin (and blob: URLs it makes itself), and send data only there and to
 * the host's upload receiver, whose origin the host writes in place of
 * "kavio-upload-origin" when it serves the page. No remote origin, no frames.
 * Only in the built page: the dev server injects inline scripts of its own.
 */
export const CONTENT_SECURITY_POLICY = [
  "default-src 'self'",
  "script-src 'self'",
  "style-src 'self'",
  "img-src 'self' data: blob:",
  "media-src 'self' blob:",
  "font-src 'self'",
  "connect-src 'self' blob: kavio-upload-origin",
  "worker-src 'self' blob:",
  "frame-src 'none'",
  "object-src 'none'",
  "base-uri 'none'",
  "form-action 'none'",
].join("; ");

function contentSecurityPolicy(): Plugin {
  return {
    name: "kavio-content-security-policy",
    apply: "build",
    transformIndexHtml: () => [
      {
        tag: "meta",
        attrs: { "http-equiv": "Content-Security-Policy", content: CONTENT_SECURITY_POLICY },
        injectTo: "head-prepend",
      },
    ],
  };
}

// One page, one script, one style sheet: the host embeds exactly these files.
export default defineConfig({
  plugins: [contentSecurityPolicy()],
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
