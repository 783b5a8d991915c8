// From text to a parsed tree, within limits a hostile or broken file cannot get past: a size
// limit, a nesting limit checked without recursion before anything else walks the tree, and
// YAML aliases capped so a few lines cannot expand into gigabytes.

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

/**
 * Whether a parsed value nests deeper than the limit. Walked with a list, not by recursion, so
 * that no depth can overflow the stack here; every reader after it recurses freely. (JSON.parse
 * itself reads deep text without recursion, in V8 and JavaScriptCore alike.) A YAML tree may
 * share a node between places through aliases: each node is walked once, at the first depth met.
 */
function nestsTooDeep(root: unknown, shared: boolean): boolean {
  const values: unknown[] = [root];
  const depths: number[] = [1];
  const seen = shared ? new Set<object>() : null;
  while (values.length > 0) {
    const value = values.pop();
    const depth = depths.pop()!;
    if (typeof value !== "object" || value === null) continue;
    if (depth > MAX_NESTING) return true;
    if (seen) {
      if (seen.has(value)) continue;
      seen.add(value);
    }
    if (Array.isArray(value)) {
      for (const child of value)
        if (typeof child === "object" && child !== null) {
          values.push(child);
          depths.push(depth + 1);
        }
    } else
      for (const key in value) {
        const child = (value as Record<string, unknown>)[key];
        if (typeof child === "object" && child !== null) {
          values.push(child);
          depths.push(depth + 1);
        }
      }
  }
  return false;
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
  let value: unknown;
  try {
    value = JSON.parse(text);
  } catch (error) {
    if (error instanceof RangeError) throw tooDeep(name);
    throw jsonProblem(name, text, error);
  }
  if (nestsTooDeep(value, false)) throw tooDeep(name);
  return value;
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
  if (nestsTooDeep(value, true)) throw tooDeep(name);
  return value;
}

/** JSON when the text looks like JSON, YAML otherwise; null for text that is neither a map nor a list. */
export function parseTree(text: string, name: string): unknown {
  const start = text.trimStart()[0];
  if (start === "{" || start === "[") return parseJson(text, name);
  return parseYaml(text, name);
}
