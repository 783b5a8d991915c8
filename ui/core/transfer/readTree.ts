// From text to a parsed tree, within limits a hostile or broken file cannot get past: a size
// limit, a nesting limit checked without recursion before anything walks the tree, and YAML
// aliases capped so a few lines cannot expand into gigabytes.

import { parseDocument } from "yaml";
import { ImportError } from "./importErrors";

export const MAX_IMPORT_BYTES = 50 * 1024 * 1024;
export const MAX_NESTING = 200;
const MAX_YAML_ALIASES = 1000;

const megabytes = (bytes: number) => `${(bytes / (1024 * 1024)).toFixed(1)} MB`;

export function checkSize(name: string, bytes: number): void {
  if (bytes > MAX_IMPORT_BYTES)
    throw new ImportError(
      `${name} is ${megabytes(bytes)}, larger than the ${megabytes(MAX_IMPORT_BYTES)} Ostrelan imports at once.`,
    );
}

function tooDeep(name: string): ImportError {
  return new ImportError(
    `${name} is nested more than ${MAX_NESTING} levels deep, deeper than any collection or API description; Ostrelan does not read it.`,
  );
}

// The deepest run of brackets in JSON text, outside strings; counted over the text itself, so
// even JSON.parse never sees a file nested deeper than the limit.
function jsonNesting(text: string): number {
  let depth = 0;
  let deepest = 0;
  let inString = false;
  for (let i = 0; i < text.length; i++) {
    const c = text.charCodeAt(i);
    if (inString) {
      if (c === 0x5c) i++;
      else if (c === 0x22) inString = false;
    } else if (c === 0x22) inString = true;
    else if (c === 0x7b || c === 0x5b) {
      if (++depth > deepest) deepest = depth;
    } else if (c === 0x7d || c === 0x5d) depth--;
  }
  return deepest;
}

/** The nesting depth of a parsed value, walked with a list (a parsed YAML tree may be deep). */
function treeNesting(root: unknown, limit: number): number {
  let deepest = 0;
  const pending: Array<[unknown, number]> = [[root, 0]];
  const seen = new Set<object>();
  for (let next = pending.pop(); next !== undefined; next = pending.pop()) {
    const [value, depth] = next;
    if (typeof value !== "object" || value === null) continue;
    if (depth + 1 > deepest) deepest = depth + 1;
    if (deepest > limit || seen.has(value)) continue;
    seen.add(value);
    for (const child of Object.values(value)) pending.push([child, depth + 1]);
  }
  return deepest;
}

function jsonProblem(name: string, text: string, error: unknown): ImportError {
  const message = error instanceof Error ? error.message : String(error);
  if (/end of (JSON )?(input|data)|Unterminated string/i.test(message))
    return new ImportError(`The file ends too soon (it looks truncated): ${name} stops in the middle of its JSON.`);
  const position = /position (\d+)/.exec(message);
  if (position) {
    const at = Number(position[1]);
    const line = text.slice(0, at).split("\n").length;
    return new ImportError(`${name} is not valid JSON: the text breaks off at line ${line} (${message}).`);
  }
  return new ImportError(`${name} is not valid JSON (${message}).`);
}

export function parseJson(text: string, name: string): unknown {
  if (jsonNesting(text) > MAX_NESTING) throw tooDeep(name);
  try {
    return JSON.parse(text);
  } catch (error) {
    throw jsonProblem(name, text, error);
  }
}

export function parseYaml(text: string, name: string): unknown {
  let value: unknown;
  try {
    const doc = parseDocument(text, { merge: true, uniqueKeys: false, prettyErrors: true, keepSourceTokens: false });
    const problem = doc.errors[0];
    // The YAML reader catches its own stack overflow on deep nesting and reports it as an error.
    if (problem && /call stack/i.test(problem.message)) throw tooDeep(name);
    if (problem) {
      const line = problem.linePos?.[0]?.line;
      throw new ImportError(
        `${name} is not valid YAML${line ? ` (line ${line})` : ""}: ${problem.message.split("\n")[0]}`,
      );
    }
    value = doc.toJS({ maxAliasCount: MAX_YAML_ALIASES });
  } catch (error) {
    if (error instanceof ImportError) throw error;
    if (error instanceof RangeError) throw tooDeep(name);
    const message = error instanceof Error ? error.message : String(error);
    if (/alias/i.test(message))
      throw new ImportError(
        `${name} repeats its YAML aliases (*name) so often that reading it would take far too much memory; Ostrelan does not read it.`,
      );
    throw new ImportError(`${name} is not valid YAML (${message}).`);
  }
  if (treeNesting(value, MAX_NESTING) > MAX_NESTING) throw tooDeep(name);
  return value;
}

/** JSON when the text looks like JSON, YAML otherwise; null for text that is neither a map nor a list. */
export function parseTree(text: string, name: string): unknown {
  const start = text.trimStart()[0];
  if (start === "{" || start === "[") return parseJson(text, name);
  return parseYaml(text, name);
}
