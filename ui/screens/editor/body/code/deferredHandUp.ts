// When a body editor hands its text up to the request editor. Building the whole text and drawing
// the request editor again cost in proportion to the text, so a large text is handed up once the
// frame that shows the key has been painted, one text for all the keys typed until then. Nothing
// waits past the moment it matters: any key pressed in the window (Ctrl+Enter sends, Ctrl+S
// saves), the focus leaving the editor (a click on Send) and the editor going away hand the text
// up first, so what is sent or saved is what is shown.

import { flushSync } from "react-dom";
import { afterNextPaint } from "../afterNextPaint";

/** Up to this length the text is handed up with the key itself; the same bound as the JSON check. */
export const IMMEDIATE_HAND_UP_LIMIT = 64 * 1024;

interface TextSource {
  text(): string;
  length(): number;
}

export class DeferredHandUp {
  private waiting: TextSource | null = null;
  private cancelPaint: (() => void) | null = null;

  constructor(private readonly hand: (text: string) => void) {}

  changed(source: TextSource): void {
    if (source.length() <= IMMEDIATE_HAND_UP_LIMIT) {
      this.drop();
      this.hand(source.text());
      return;
    }
    if (this.waiting) return;
    this.waiting = source;
    // The window's capturing listener sees a key before any handler inside the page does.
    window.addEventListener("keydown", this.onWindowKey, true);
    this.cancelPaint = afterNextPaint(() => this.flush());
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
    this.cancelPaint?.();
    this.cancelPaint = null;
    window.removeEventListener("keydown", this.onWindowKey, true);
  }

  private readonly onWindowKey = () => this.flush(true);
}
