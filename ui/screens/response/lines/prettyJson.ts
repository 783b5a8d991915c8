// The text Copy Response puts on the clipboard for a JSON body: the parsed value written out
// again with a two-space indent, exactly as JSON.stringify(value, null, 2) writes it, produced
// from the lines so that a large body neither needs a parsed copy nor blocks the window.

import {
  ARRAY,
  CLOSE_ARRAY,
  CLOSE_OBJECT,
  EMPTY_ARRAY,
  EMPTY_OBJECT,
  FALSE,
  NO_KEY,
  NULL,
  NUMBER,
  OBJECT,
  STRING,
  TRUE,
  type JsonLines,
} from "./JsonLines";
import { rawNumber, rawString } from "../../../core";

const NEEDS_REWRITE = /[\\\ud800-\udfff]/;
const LINES_PER_CHUNK = 4096;

/** A JSON string's source as JSON.stringify writes its decoded value. */
function restringified(raw: string): string {
  // Without escapes or surrogates the source already is what JSON.stringify writes: a valid
  // string holds no raw control characters or quotes.
  return NEEDS_REWRITE.test(raw) ? JSON.stringify(JSON.parse(raw) as string) : raw;
}

export class PrettyJsonWriter {
  private readonly lines: JsonLines;
  private next = 0;
  private readonly chunks: string[] = [];
  private readonly indents: string[] = [""];

  constructor(lines: JsonLines) {
    this.lines = lines;
  }

  /** Writes on until done (true) or `shouldYield` says to stop for now (false). */
  run(shouldYield: () => boolean): boolean {
    const total = this.lines.count;
    while (this.next < total) {
      const end = Math.min(total, this.next + LINES_PER_CHUNK);
      const parts: string[] = [];
      for (let line = this.next; line < end; line++) parts.push(this.lineText(line));
      this.chunks.push(parts.join("\n"));
      this.next = end;
      if (this.next < total && shouldYield()) return false;
    }
    return true;
  }

  text(): string {
    return this.chunks.join("\n");
  }

  /** The same text as a Blob, put together without first making it one string. */
  blob(): Blob {
    const parts = this.chunks.flatMap((chunk, index) => (index === 0 ? [chunk] : ["\n", chunk]));
    return new Blob(parts, { type: "text/plain" });
  }

  private indent(depth: number): string {
    while (this.indents.length <= depth) this.indents.push(this.indents[this.indents.length - 1] + "  ");
    return this.indents[depth];
  }

  private lineText(line: number): string {
    const lines = this.lines;
    const text = lines.text;
    const kind = lines.kind(line);
    const keyAt = lines.keyAt(line);
    const lead =
      this.indent(lines.depth(line)) + (keyAt === NO_KEY ? "" : restringified(rawString(text, keyAt)) + ": ");
    const comma = lines.endsLastNode(line) ? "" : ",";
    const at = lines.valueAt(line);
    switch (kind) {
      case OBJECT:
        return lead + "{";
      case ARRAY:
        return lead + "[";
      case CLOSE_OBJECT:
        return lead + "}" + comma;
      case CLOSE_ARRAY:
        return lead + "]" + comma;
      case STRING:
        return lead + restringified(rawString(text, at)) + comma;
      case NUMBER:
        // JSON.stringify's form: shortest round trip, and null for a value too large for a double.
        return lead + JSON.stringify(Number(rawNumber(text, at))) + comma;
      case TRUE:
        return lead + "true" + comma;
      case FALSE:
        return lead + "false" + comma;
      case NULL:
        return lead + "null" + comma;
      case EMPTY_OBJECT:
        return lead + "{}" + comma;
      case EMPTY_ARRAY:
        return lead + "[]" + comma;
      default:
        throw new Error(`Unknown line kind ${kind}`);
    }
  }
}
