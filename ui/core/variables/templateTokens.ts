// Where `{{name}}` appears in a text. A name is a letter or underscore followed by letters,
// digits, "_", "." or "-"; spaces and tabs may pad it inside the braces (`{{ host }}`). A dynamic
// value is the same with a leading "$" (`{{$uuid}}`). Anything else between braces (`{{#each}}`,
// `{{ a b }}`, `{{}}`) is not a variable, so bodies that carry templates of their own pass through
// exactly as typed.

const NAME = "[A-Za-z_][A-Za-z0-9_.-]*";
const NAME_ONLY = new RegExp(`^${NAME}$`);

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

// Character classes of a name (as NAME above), by UTF-16 code unit. Line breaks are not padding:
// a name split over lines is more likely text than a variable.
const isPadding = (c: number) => c === 0x20 || c === 0x09;
const isNameStart = (c: number) => (c >= 0x41 && c <= 0x5a) || (c >= 0x61 && c <= 0x7a) || c === 0x5f;
const isNamePart = (c: number) => isNameStart(c) || (c >= 0x30 && c <= 0x39) || c === 0x2e || c === 0x2d;
const CLOSE = 0x7d;
const DOLLAR = 0x24;

// The token that starts with the "{{" at `at`, or null. Read by hand rather than with a regular
// expression: a large body holds thousands of them, and this is about twice as fast.
function tokenAt(text: string, at: number): TemplateToken | null {
  let i = at + 2;
  while (isPadding(text.charCodeAt(i))) i++;
  const nameStart = i;
  if (text.charCodeAt(i) === DOLLAR) i++;
  if (!isNameStart(text.charCodeAt(i))) return null;
  i++;
  while (isNamePart(text.charCodeAt(i))) i++;
  const nameEnd = i;
  while (isPadding(text.charCodeAt(i))) i++;
  if (text.charCodeAt(i) !== CLOSE || text.charCodeAt(i + 1) !== CLOSE) return null;
  return { start: at, end: i + 2, name: text.slice(nameStart, nameEnd) };
}

/** The variable tokens of a text, left to right. */
export function findTemplateTokens(text: string): TemplateToken[] {
  const tokens: TemplateToken[] = [];
  // indexOf finds each "{{" far faster than an expression scans a large body for it, and a text
  // without braces costs one search.
  for (let at = text.indexOf("{{"); at >= 0;) {
    const token = tokenAt(text, at);
    if (token) {
      tokens.push(token);
      at = text.indexOf("{{", token.end);
    } else {
      // "{{{name}}}": the token may begin at the next brace.
      at = text.indexOf("{{", at + 1);
    }
  }
  return tokens;
}
