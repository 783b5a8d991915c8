// The JSON body's colours by token kind (tokenStyles), given to CodeMirror's JSON grammar: keys,
// strings, booleans, null and numbers; brackets and punctuation keep the editor's base colour.

import { HighlightStyle } from "@codemirror/language";
import { tags } from "@lezer/highlight";
import { TOKEN_CLASSES } from "../highlight/tokenStyles";

export const jsonTokenStyle = HighlightStyle.define([
  { tag: tags.propertyName, class: TOKEN_CLASSES.key },
  { tag: tags.string, class: TOKEN_CLASSES.string },
  { tag: tags.bool, class: TOKEN_CLASSES.boolean },
  { tag: tags.null, class: TOKEN_CLASSES.null },
  { tag: tags.number, class: TOKEN_CLASSES.number },
]);
