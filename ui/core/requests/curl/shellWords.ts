// Splits a pasted command line into its words the way a POSIX shell reads them, without running
// any expansion: blanks separate words; '…' is literal; "…" honours \ before $ ` " \ and a line
// break; $'…' takes C-style escapes; a backslash outside quotes keeps the next character, and a
// backslash at the end of a line joins the next line on (with CRLF line ends too). An unclosed
// quote runs to the end of the text. As in a shell, the command ends at a line break, ";", "&" or
// "|" outside quotes, a "#" that starts a word begins a comment, and a redirection ("2> /dev/null",
// ">out", "2>&1") is no word of the command.

const BLANK = /[ \t\r\n]/;

const C_ESCAPES: Record<string, string> = {
  a: "\x07",
  b: "\b",
  e: "\x1b",
  E: "\x1b",
  f: "\f",
  n: "\n",
  r: "\r",
  t: "\t",
  v: "\v",
  "\\": "\\",
  "'": "'",
  '"': '"',
  "?": "?",
};

/** Reads a $'…' body from `start` (just after the quote); returns the text and the index after the closing quote. */
function readCString(text: string, start: number): [string, number] {
  const bytes: number[] = [];
  const encoder = new TextEncoder();
  const push = (s: string) => bytes.push(...encoder.encode(s));
  let i = start;
  while (i < text.length && text[i] !== "'") {
    if (text[i] !== "\\" || i + 1 >= text.length) {
      const ch = String.fromCodePoint(text.codePointAt(i)!);
      push(ch);
      i += ch.length;
      continue;
    }
    const e = text[i + 1];
    i += 2;
    const digits = (pattern: RegExp, max: number) => {
      let found = "";
      while (found.length < max && i < text.length && pattern.test(text[i])) found += text[i++];
      return found;
    };
    if (e in C_ESCAPES) push(C_ESCAPES[e]);
    else if (/[0-7]/.test(e)) {
      i -= 1;
      bytes.push(parseInt(digits(/[0-7]/, 3), 8) & 0xff);
    } else if (e === "x") {
      const hex = digits(/[0-9a-fA-F]/, 2);
      if (hex) bytes.push(parseInt(hex, 16));
      else push("\\x");
    } else if (e === "u" || e === "U") {
      const hex = digits(/[0-9a-fA-F]/, e === "u" ? 4 : 8);
      const code = hex ? parseInt(hex, 16) : NaN;
      if (code <= 0x10ffff) push(String.fromCodePoint(code));
      else push(`\\${e}${hex}`);
    } else if (e === "c" && i < text.length) {
      bytes.push(text.charCodeAt(i++) & 0x1f);
    } else push(`\\${e}`);
  }
  // \x and octal escapes give bytes; they are read back as UTF-8, as a UTF-8 terminal would.
  return [new TextDecoder().decode(new Uint8Array(bytes)), i + 1];
}

export interface ShellCommand {
  /** The words of the first command. */
  words: string[];
  /** What follows the command's end ("| jq .", a second command), trimmed; "" when nothing does. */
  rest: string;
}

const REDIRECTION = /^(>>|>&|>\||>|<)/;

export function shellCommand(text: string): ShellCommand {
  const words: string[] = [];
  let word = "";
  let inWord = false;
  // Whether the word holds a quoted or escaped piece: "2" before ">" is a descriptor only bare.
  let quoted = false;
  // The next word names a redirection's target, and is dropped.
  let target = false;
  let i = 0;
  const end = () => {
    if (inWord && !target) words.push(word);
    if (inWord) target = false;
    word = "";
    inWord = false;
    quoted = false;
  };
  // Blank lines and comment lines before the command are not its end.
  const started = () => words.length > 0 || inWord;
  while (i < text.length) {
    const c = text[i];
    if (c === "\n" && !started()) {
      i += 1;
    } else if (c === "\n" || c === ";" || c === "|" || (c === "&" && text[i + 1] !== ">")) {
      end();
      return { words, rest: text.slice(i).trim() };
    } else if (c === "#" && !inWord) {
      while (i < text.length && text[i] !== "\n") i += 1;
    } else if (c === "&" || c === ">" || c === "<") {
      // "&>" and ">" and "<" start a redirection; a bare number just before it is its descriptor.
      const descriptor = inWord && !quoted && /^\d+$/.test(word);
      if (!descriptor) end();
      word = "";
      inWord = false;
      quoted = false;
      const operator = c === "&" ? "&>" : (REDIRECTION.exec(text.slice(i))?.[1] ?? c);
      i += operator.length;
      // Its target (a file, or the descriptor after ">&") is the next word.
      target = true;
    } else if (c === "\\") {
      if (text[i + 1] === "\n") i += 2;
      else if (text[i + 1] === "\r" && text[i + 2] === "\n") i += 3;
      else if (i + 1 < text.length) {
        word += text[i + 1];
        inWord = true;
        quoted = true;
        i += 2;
      } else i += 1;
    } else if (BLANK.test(c)) {
      end();
      i += 1;
    } else if (c === "'") {
      const close = text.indexOf("'", i + 1);
      const stop = close < 0 ? text.length : close;
      word += text.slice(i + 1, stop);
      inWord = true;
      quoted = true;
      i = stop + 1;
    } else if (c === "$" && text[i + 1] === "'") {
      const [value, next] = readCString(text, i + 2);
      word += value;
      inWord = true;
      quoted = true;
      i = next;
    } else if (c === '"' || (c === "$" && text[i + 1] === '"')) {
      i += c === "$" ? 2 : 1;
      inWord = true;
      quoted = true;
      while (i < text.length && text[i] !== '"') {
        if (text[i] === "\\" && i + 1 < text.length && '$`"\\\n'.includes(text[i + 1])) {
          if (text[i + 1] !== "\n") word += text[i + 1];
          i += 2;
        } else if (text[i] === "\\" && text[i + 1] === "\r" && text[i + 2] === "\n") {
          i += 3;
        } else {
          word += text[i];
          i += 1;
        }
      }
      i += 1;
    } else {
      word += c;
      inWord = true;
      i += 1;
    }
  }
  end();
  return { words, rest: "" };
}

/** The words of the text's first command; see shellCommand. */
export function shellWords(text: string): string[] {
  return shellCommand(text).words;
}
