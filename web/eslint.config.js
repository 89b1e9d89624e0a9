// Lint rules for the front end. Besides the TypeScript and React hooks rules,
// it keeps the layers one-way: each folder imports only from the layers below
// it, and no file imports itself back through others.
//
//   platform            bridge, host wrappers, platform word, theme, window roles, test fakes
//   recordings, ui      saved recordings and their upload and texts; shared hooks and widgets
//   recorder, library,  the features, which never import each other
//   studio
//   app                 the windows and the wiring between features; nothing imports it
import js from "@eslint/js";
import prettier from "eslint-config-prettier";
import importPlugin from "eslint-plugin-import";
import reactHooks from "eslint-plugin-react-hooks";
import tseslint from "typescript-eslint";

const LAYERS = {
  platform: ["recordings", "ui", "recorder", "library", "studio", "app"],
  recordings: ["ui", "recorder", "library", "studio", "app"],
  ui: ["recordings", "recorder", "library", "studio", "app"],
  recorder: ["library", "studio", "app"],
  library: ["recorder", "studio", "app"],
  studio: ["recorder", "library", "app"],
};

const layerZones = Object.entries(LAYERS).flatMap(([layer, above]) =>
  above.map((other) => ({
    target: `./${layer}`,
    from: `./${other}`,
    message: `${layer}/ may import only from the layers below it, not from ${other}/.`,
  })),
);

export default tseslint.config(
  { ignores: ["dist/", "node_modules/", "public/"] },
  js.configs.recommended,
  ...tseslint.configs.recommended,
  {
    files: ["**/*.{ts,tsx}"],
    plugins: { import: importPlugin, "react-hooks": reactHooks },
    settings: {
      "import/parsers": { "@typescript-eslint/parser": [".ts", ".tsx"] },
      "import/resolver": { node: { extensions: [".ts", ".tsx", ".js"] } },
    },
    rules: {
      "react-hooks/rules-of-hooks": "error",
      "react-hooks/exhaustive-deps": "error",
      "import/no-restricted-paths": ["error", { basePath: import.meta.dirname, zones: layerZones }],
      "import/no-cycle": ["error", { ignoreExternal: true }],
      "@typescript-eslint/no-unused-vars": ["error", { argsIgnorePattern: "^_", varsIgnorePattern: "^_" }],
    },
  },
  prettier,
);
