// The one way the interface reaches the host: a named command with an object of arguments,
// answered asynchronously with a JSON result or rejected with the host's error string.
// The transport underneath is swappable so tests can talk to a real host process instead; the
// headless host speaks the window's call format too (host/core/call_format.h), large strings and all.

import { bridgeHandler } from "@assets/page_contract.json";
import { askForLargeStringsApart, type Post, withLargeStrings } from "./largeStrings";
import { serializeCommand } from "./serializeArgs";

/** Delivers one serialised {cmd, args} message and settles with the host's answer. */
export type InvokeTransport = (message: string, options?: unknown) => Promise<unknown>;

interface WebkitBridge {
  webkit?: { messageHandlers?: Record<string, { postMessage(message: string): Promise<unknown> } | undefined> };
}

/** Posts to the web view's script message handler with reply (its name is shared with the host). */
const webkitPost: Post = async (message) => {
  const handler = (globalThis as WebkitBridge).webkit?.messageHandlers?.[bridgeHandler];
  if (!handler) throw "the host command bridge is not available";
  return handler.postMessage(message);
};

/**
 * The call text asking for the answer as its JSON text, which the page parses itself: far quicker
 * for an answer of many rows than a script value the host builds and hands over item by item.
 */
export function askForAnswerAsText(message: string): string {
  return `{"answerAsText":true,${message.slice(1)}`;
}

/**
 * Every call the page makes, over `post`: its answer as JSON text, with its large strings apart
 * and read back in pieces. The headless host speaks the same protocol.
 */
export function pageCalls(post: Post): InvokeTransport {
  return async (message) => {
    const answer = await post(askForAnswerAsText(askForLargeStringsApart(message)));
    return withLargeStrings(JSON.parse(answer as string), post);
  };
}

/** The window's bridge. */
export const webkitTransport: InvokeTransport = pageCalls(webkitPost);

let transport: InvokeTransport = webkitTransport;

export function setInvokeImplementation(next: InvokeTransport): void {
  transport = next;
}

export function resetInvokeImplementation(): void {
  transport = webkitTransport;
}

// The web view rejects with an Error carrying the host's text; callers log the text itself.
function hostError(error: unknown): unknown {
  return error instanceof Error ? error.message : error;
}

export async function invoke<T = unknown>(
  cmd: string,
  args: Record<string, unknown> = {},
  options?: unknown,
): Promise<T> {
  const message = serializeCommand(cmd, args);
  try {
    return (await transport(message, options)) as T;
  } catch (error) {
    throw hostError(error);
  }
}
