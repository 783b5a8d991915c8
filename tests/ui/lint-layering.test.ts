// @vitest-environment node
// The layering the lint configuration holds, checked by running ESLint over small sources placed
// (in name only) where the rules apply: what a view may take from the core, and what the core and
// its JSON scanning may import.

import path from "node:path";
import { fileURLToPath } from "node:url";
import { ESLint } from "eslint";
import { describe, expect, it } from "vitest";

const UI_DIR = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../../ui");

const DEEP_CORE =
  "Views reach ui/core only through its index: import from the core folder itself, and export what is missing there.";
const JSON_TEXT_REACT =
  "ui/core/jsonText is plain text scanning shared by the editor and the response tree: no React or view libraries.";
const JSON_TEXT_OUTSIDE = "ui/core/jsonText stands alone: it imports only its own files.";
const CORE_REACT = "ui/core holds no view code: React and view libraries belong in ui/screens.";
const CORE_SCREENS = "ui/core must not depend on ui/screens; the views depend on the core.";

const eslint = new ESLint({ cwd: UI_DIR });

/** The messages of the import rule for `source` as if it were the file `file` under ui/. */
async function importProblems(file: string, source: string): Promise<string[]> {
  const [result] = await eslint.lintText(source, { filePath: path.join(UI_DIR, file) });
  expect(result.fatalErrorCount).toBe(0);
  return result.messages.map((message) => `${message.ruleId}: ${message.message}`);
}

const refused = (specifier: string, message: string) =>
  `no-restricted-imports: '${specifier}' import is restricted from being used by a pattern. ${message}`;

describe("import rules", () => {
  it.each<[string, string, string, string[]]>([
    [
      "a view importing a file deep inside the core",
      "screens/editor/Probe.tsx",
      'import { emptyAuth } from "../../core/requests/auth";',
      [refused("../../core/requests/auth", DEEP_CORE)],
    ],
    [
      "a view re-exporting from deep inside the core",
      "screens/shared/deeper/Probe.ts",
      'export { newId } from "../../../core/ids";',
      [refused("../../../core/ids", DEEP_CORE)],
    ],
    [
      "the entry point importing past the core's index",
      "main.tsx",
      'import type { Project } from "./core/projects/types";',
      [refused("./core/projects/types", DEEP_CORE)],
    ],
    ["a view importing the core's index", "screens/editor/Probe.tsx", 'import { notify } from "../../core";', []],
    ["a view naming the index file", "screens/editor/Probe.tsx", 'import { notify } from "../../core/index";', []],
    [
      "React in the JSON scanning",
      "core/jsonText/probe.ts",
      'import { useMemo } from "react";',
      [refused("react", JSON_TEXT_REACT)],
    ],
    [
      "the JSON scanning reaching into the rest of the core",
      "core/jsonText/probe.ts",
      'import { newId } from "../ids";',
      [refused("../ids", JSON_TEXT_OUTSIDE)],
    ],
    ["the JSON scanning using its own files", "core/jsonText/probe.ts", 'import { isDigit } from "./characters";', []],
    [
      "React elsewhere in the core",
      "core/requests/probe.ts",
      'import { createRoot } from "react-dom/client";',
      [refused("react-dom/client", CORE_REACT)],
    ],
    [
      "the core reaching into the views",
      "core/requests/probe.ts",
      'import { useStore } from "../../screens/shared/useStore";',
      [refused("../../screens/shared/useStore", CORE_SCREENS)],
    ],
  ])("%s", async (_name, file, source, expected) => {
    expect(await importProblems(file, `${source}\n`)).toEqual(expected);
  });
});
