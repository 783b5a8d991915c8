// What Copy Response puts on the clipboard: nothing for an empty body, a JSON body written out
// again with a two-space indent in the parsed object's key order, any other body unchanged.

import { bodyParseFor, type SettledShape } from "./lines/BodyParse";
import { PrettyJsonWriter } from "./lines/prettyJson";
import { SLICE_MS, runInSlices, yieldAfter } from "./lines/timeSlices";

function textOfShape(body: string, shape: SettledShape): string | Promise<string> {
  if (shape.kind === "text") return body;
  const writer = new PrettyJsonWriter(shape.lines);
  // An ordinary body is written at once, still inside the press that asked for it.
  if (writer.run(yieldAfter(SLICE_MS))) return writer.text();
  return runInSlices((shouldYield) => writer.run(shouldYield)).then(() => writer.text());
}

/** The text to copy, at once when it is ready, later for a large body; null when there is none. */
export function copyTextFor(body: string): string | Promise<string> | null {
  if (body === "") return null;
  const parse = bodyParseFor(body);
  const shape = parse.getSnapshot();
  if (shape.kind !== "pending") return textOfShape(body, shape);
  return parse.settled().then((settled) => textOfShape(body, settled));
}
