// The window's bridge can hand large strings over apart from the rest of an answer, in pieces the
// page asks for, a few at a time (the call format, host/core/call_format.h, has the shapes). Building a
// 100 MB script value at once would hold up the window and this page for seconds; a piece costs
// about a millisecond, and events are served in between.

import { serializeCommand } from "./serializeArgs";

type PathStep = string | number;

interface LargeString {
  path: PathStep[];
  id: string;
  pieces: number;
}

interface ReplyWithLargeStrings {
  value: unknown;
  largeStrings?: LargeString[];
}

/** Posts one call text to the host and settles with its answer. */
export type Post = (message: string) => Promise<unknown>;

/** The command that hands out one piece of a large string. */
export const LARGE_STRING_PIECE = "large_string_piece";

/** The call text (a JSON object) with the request to send large strings apart. */
export function askForLargeStringsApart(message: string): string {
  return `{"largeStrings":true,${message.slice(1)}`;
}

// Pieces asked for at once. One at a time, each piece waited for its whole round trip (the
// worker slicing it, the window's main thread making the string, the page taking it); with a few
// in flight, those steps of different pieces overlap.
const PIECES_IN_FLIGHT = 4;

async function readLargeString(post: Post, large: LargeString): Promise<string> {
  const pieces = new Array<string>(large.pieces);
  let next = 0;
  let failed = false;
  const takePieces = async () => {
    while (next < large.pieces && !failed) {
      const piece = next++;
      try {
        pieces[piece] = (await post(serializeCommand(LARGE_STRING_PIECE, { id: large.id, piece }))) as string;
      } catch (error) {
        failed = true; // the others stop asking: the answer has failed as a whole
        throw error;
      }
    }
  };
  await Promise.all(Array.from({ length: Math.min(PIECES_IN_FLIGHT, large.pieces) }, takePieces));
  const text = pieces.join("");
  await afterAPaint();
  return text;
}
// Joining 100 MB of pieces takes about 100 ms, and the caller's first work on the answer (showing
// it) would follow straight on, before the next frame. The page paints once in between, so that a
// click which waited for the join is answered on screen first. A hidden page paints nothing: the
// wait ends after 100 ms at the latest.
function afterAPaint(): Promise<void> {
  return new Promise((resolve) => {
    if (typeof requestAnimationFrame !== "function") {
      setTimeout(resolve, 0);
      return;
    }
    const latest = setTimeout(resolve, 100);
    // rAF runs just before the paint; a task queued from it runs after.
    requestAnimationFrame(() =>
      setTimeout(() => {
        clearTimeout(latest);
        resolve();
      }, 0),
    );
  });
}

function place(root: unknown, path: PathStep[], text: string): unknown {
  if (path.length === 0) return text;
  let container = root;
  for (const step of path.slice(0, -1)) container = (container as Record<PathStep, unknown>)[step];
  // Defined rather than assigned, so that a key such as "__proto__" stays an ordinary member.
  Object.defineProperty(container, path[path.length - 1], {
    value: text,
    writable: true,
    enumerable: true,
    configurable: true,
  });
  return root;
}

/** The answer itself, with every large string read and put back where it was. */
export async function withLargeStrings(reply: unknown, post: Post): Promise<unknown> {
  const { value, largeStrings = [] } = reply as ReplyWithLargeStrings;
  let result = value;
  for (const large of largeStrings) result = place(result, large.path, await readLargeString(post, large));
  return result;
}
