// When a body editor hands its text up to the request editor. Building the whole text and drawing
// the request editor again cost in proportion to the text (and the JSON check that follows a
// hand-up parses all of it), so a large text is handed up once typing pauses, one text for all
// the keys typed until then: done after every key, that work held back the next key's frame.
// Nothing waits past the moment it matters: a key that can act beyond the text (Ctrl+Enter sends,
// Ctrl+S saves, Escape), the focus leaving the editor (a click on Send) and the editor going away
// hand the text up first, so what is sent or saved is what is shown.

import { flushSync } from "react-dom";

/** Up to this length the text is handed up with the key itself; the same bound as the JSON check. */
export const IMMEDIATE_HAND_UP_LIMIT = 64 * 1024;

/** A larger text is handed up once no key has changed it for this long. */
export const HAND_UP_PAUSE_MS = 300;

interface TextSource {
  text(): string;
  length(): number;
}

// Keys that only type or move inside the text: they go to the editor and act on nothing else.
const EDITING_KEYS = new Set([
  "Backspace",
  "Delete",
  "Enter",
  "Tab",
  "ArrowLeft",
  "ArrowRight",
  "ArrowUp",
  "ArrowDown",
  "Home",
  "End",
  "PageUp",
  "PageDown",
  "Shift",
  "CapsLock",
  "Dead",
  "Process",
]);

/** Whether a key may act on the request (send, save, close…) rather than only edit the text. */
export function mayActBeyondText(event: Pick<KeyboardEvent, "key" | "ctrlKey" | "altKey" | "metaKey">): boolean {
  if (event.ctrlKey || event.altKey || event.metaKey) return true;
  return event.key.length !== 1 && !EDITING_KEYS.has(event.key);
}

export class DeferredHandUp {
  private waiting: TextSource | null = null;
  private timer: ReturnType<typeof setTimeout> | null = null;

  constructor(private readonly hand: (text: string) => void) {}

  changed(source: TextSource): void {
    if (source.length() <= IMMEDIATE_HAND_UP_LIMIT) {
      this.drop();
      this.hand(source.text());
      return;
    }
    // The window's capturing listener sees a key before any handler inside the page does.
    if (!this.waiting) window.addEventListener("keydown", this.onWindowKey, true);
    this.waiting = source;
    if (this.timer !== null) clearTimeout(this.timer);
    this.timer = setTimeout(() => this.flush(), HAND_UP_PAUSE_MS);
  }

  /** Hands up a waiting text now; `synchronously` also draws the request editor with it at once. */
  flush(synchronously = false): void {
    const source = this.waiting;
    if (!source) return;
    this.drop();
    if (synchronously) flushSync(() => this.hand(source.text()));
    else this.hand(source.text());
  }

  /** Forgets a waiting text: the parent has set a text of its own. */
  drop(): void {
    this.waiting = null;
    if (this.timer !== null) clearTimeout(this.timer);
    this.timer = null;
    window.removeEventListener("keydown", this.onWindowKey, true);
  }

  private readonly onWindowKey = (event: KeyboardEvent) => {
    if (mayActBeyondText(event)) this.flush(true);
  };
}
