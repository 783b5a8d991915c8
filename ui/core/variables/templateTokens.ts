// Where `{{name}}` appears in a text. A name is a letter or underscore followed by letters,
// digits, "_", "." or "-"; spaces and tabs may pad it inside the braces (`{{ host }}`). A dynamic
// value is the same with a leading "$" (`{{$uuid}}`). Anything else between braces (`{{#each}}`,
// `{{ a b }}`, `{{}}`) is not a variable, so bodies that carry templates of their own pass through
// exactly as typed.

const NAME = "[A-Za-z_][A-Za-z0-9_.-]*";
const NAME_ONLY = new RegExp(`^${NAME}$`);
// Line breaks are not padding: a name split over lines is more likely text than a variable.
// Sticky: tried only where the scan below has found "{{".
const TOKEN = new RegExp(`\\{\\{[ \\t]*(\\$?${NAME})[ \\t]*\\}\\}`, "y");

/** One `{{…}}` that names a variable or a dynamic value. Offsets are UTF-16 indexes into the text. */
export interface TemplateToken {
  /** Index of the first "{". */
  start: number;
  /** Index just after the last "}". */
  end: number;
  /** The name without braces and padding; dynamic values keep their "$". */
  name: string;
}

/** Whether a key can be used as `{{key}}`; the variables tables use it to flag keys that cannot. */
export function isVariableName(key: string): boolean {
  return NAME_ONLY.test(key);
}

/** Whether a token's name asks for a dynamic value rather than a variable. */
export function isDynamicName(name: string): boolean {
  return name.startsWith("$");
}

/** The variable tokens of a text, left to right. */
export function findTemplateTokens(text: string): TemplateToken[] {
  const tokens: TemplateToken[] = [];
  // indexOf finds each "{{" far faster than a global expression scans a large body for it, and
  // a text without braces costs one search. The copy keeps lastIndex to this call.
  const pattern = new RegExp(TOKEN);
  for (let at = text.indexOf("{{"); at >= 0; ) {
    pattern.lastIndex = at;
    const match = pattern.exec(text);
    if (match) {
      tokens.push({ start: at, end: pattern.lastIndex, name: match[1] });
      at = text.indexOf("{{", pattern.lastIndex);
    } else {
      // "{{{name}}}": the token may begin at the next brace.
      at = text.indexOf("{{", at + 1);
    }
  }
  return tokens;
}
