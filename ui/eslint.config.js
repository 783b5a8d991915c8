// Lint rules that hold the interface's layering: ui/core is the non-visual layer, so it imports
// neither React nor anything from ui/screens; the views reach the core only through its index, so
// what the core offers them is the list there; and ui/core/jsonText, the scanning both the body
// editor and the response tree run over large texts, stands on its own files alone.
import tseslint from "typescript-eslint";

const VIEW_LIBRARIES = ["react", "react-dom", "react/*", "react-dom/*", "react-toastify", "lucide-react"];

const CORE_REACT_MESSAGE = "ui/core holds no view code: React and view libraries belong in ui/screens.";
const CORE_SCREENS_MESSAGE = "ui/core must not depend on ui/screens; the views depend on the core.";
const DEEP_CORE_MESSAGE =
  "Views reach ui/core only through its index: import from the core folder itself, and export what is missing there.";
const JSON_TEXT_REACT_MESSAGE =
  "ui/core/jsonText is plain text scanning shared by the editor and the response tree: no React or view libraries.";
const JSON_TEXT_OUTSIDE_MESSAGE = "ui/core/jsonText stands alone: it imports only its own files.";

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
            { group: VIEW_LIBRARIES, message: CORE_REACT_MESSAGE },
            { group: ["**/screens", "**/screens/**"], message: CORE_SCREENS_MESSAGE },
          ],
        },
      ],
    },
  },
  // Replaces the rule above for this folder: leaving it for any other file of the core is refused
  // too, which covers ui/screens.
  {
    files: ["core/jsonText/**/*.{ts,tsx}"],
    rules: {
      "no-restricted-imports": [
        "error",
        {
          patterns: [
            { group: VIEW_LIBRARIES, message: JSON_TEXT_REACT_MESSAGE },
            { regex: "^\\.\\./", message: JSON_TEXT_OUTSIDE_MESSAGE },
          ],
        },
      ],
    },
  },
  {
    files: ["screens/**/*.{ts,tsx}", "main.tsx"],
    rules: {
      "no-restricted-imports": [
        "error",
        {
          // Any path that climbs out and then into core/ further than its index.
          patterns: [{ regex: "^(\\.\\.?/)+core/(?!index(\\.ts)?$)", message: DEEP_CORE_MESSAGE }],
        },
      ],
    },
  },
);
