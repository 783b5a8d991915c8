// Colour and weight of each token kind, light and dark, each at 4.5:1 or more on the editor's
// background; text outside tokens keeps the layer's base colour.

import type { TokenKind } from "../../../../core";

export const TOKEN_CLASSES: Readonly<Record<TokenKind, string>> = {
  key: "font-semibold text-purple-600 dark:text-purple-400",
  string: "text-green-700 dark:text-green-400",
  boolean: "font-bold text-orange-700 dark:text-orange-400",
  null: "italic text-gray-500 dark:text-gray-400",
  number: "text-blue-600 dark:text-blue-400",
};
