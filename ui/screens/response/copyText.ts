// What Copy Response puts on the clipboard: nothing for an empty body, a JSON body written out
// again with a two-space indent in the parsed object's key order, any other body unchanged.

import { bodyParseFor, type SettledShape } from "./lines/BodyParse";
import { PrettyJsonWriter } from "./lines/prettyJson";
import { SLICE_MS, runInSlices, yieldAfter } from "./lines/timeSlices";

/** A copy text that took a while to write; as a Blob it never has to become one large string. */
export interface LateCopyText {
  blob(): Blob;
  text(): string;
}

/** The text at once, or later for a large body. */
export type CopyText = string | Promise<LateCopyText>;

function late(text: string): LateCopyText {
  return { blob: () => new Blob([text], { type: "text/plain" }), text: () => text };
}

function textOfShape(body: string, shape: SettledShape): CopyText {
  if (shape.kind === "text") return body;
  const writer = new PrettyJsonWriter(shape.lines);
  // An ordinary body is written at once, still inside the press that asked for it.
  if (writer.run(yieldAfter(SLICE_MS))) return writer.text();
  return runInSlices((shouldYield) => writer.run(shouldYield)).then(() => writer);
}

/** The text to copy of a body that comes later (one the host keeps); empty when there is none. */
export function copyTextLater(body: Promise<string>): Promise<LateCopyText> {
  return body.then((text) => {
    const copied = copyTextFor(text) ?? "";
    return typeof copied === "string" ? late(copied) : copied;
  });
}

/** The text to copy; null when there is none. */
export function copyTextFor(body: string): CopyText | null {
  if (body === "") return null;
  const parse = bodyParseFor(body);
  const shape = parse.getSnapshot();
  if (shape.kind !== "pending") return textOfShape(body, shape);
  return parse.settled().then((settled) => {
    const text = textOfShape(body, settled);
    return typeof text === "string" ? late(text) : text;
  });
}
