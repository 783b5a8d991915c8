// Lint rules that hold the interface's layering: ui/core is the non-visual layer, so it imports
// neither React nor anything from ui/screens; the views reach the core only through its index.
import tseslint from "typescript-eslint";

export default tseslint.config(
  { ignores: ["dist/**", "node_modules/**"] },
  {
    files: ["**/*.{ts,tsx}"],
    languageOptions: { parser: tseslint.parser },
  },
  {
    files: ["core/**/*.{ts,tsx}"],
    rules: {
      "no-restricted-imports": [
        "error",
        {
          patterns: [
            {
              group: ["react", "react-dom", "react/*", "react-dom/*", "react-toastify", "lucide-react"],
              message: "ui/core holds no view code: React and view libraries belong in ui/screens.",
            },
            {
              group: ["**/screens", "**/screens/**"],
              message: "ui/core must not depend on ui/screens; the views depend on the core.",
            },
          ],
        },
      ],
    },
  },
);
