// What the screens call for a response's raw bytes, which the host keeps (make_http_request's
// keepAs) so that they never have to cross into the page whole: reading them for a preview,
// saving them to a file, and letting them go when their request, its project's tab or the
// history draft they were sent from goes. It also asks how far the body of a send in flight has
// come. Keys are request ids; the keys kept are remembered by project, so that a tab's close
// releases exactly those.

import { invoke } from "../bridge/invoke";
import { bytesFromBase64 } from "../transfer/base64";

/** How much of a body one response_bytes call brings (the host's own limit). */
export const BYTES_PIECE = 16 * 1024 * 1024;

/** How far the body of a send in flight has come. */
export interface SendProgress {
  received: number;
  /** Null when the server did not say how long the body is. */
  total: number | null;
  bytes_per_second: number;
}

interface BytesPiece {
  size: number;
  base64: string;
}

export class ResponseController {
  private readonly keysByProject = new Map<string, Set<string>>();

  /** Notes that the host keeps a body under `key` for a request of the project. */
  remember(projectId: string, key: string): void {
    const keys = this.keysByProject.get(projectId) ?? new Set<string>();
    keys.add(key);
    this.keysByProject.set(projectId, keys);
  }

  /**
   * All the kept bytes, read in pieces of BYTES_PIECE. Rejects with the host's text when nothing
   * is kept any more, or when the kept body changes size under the reading (a send in between).
   */
  async readBytes(key: string, signal?: AbortSignal): Promise<Uint8Array> {
    const first = await invoke<BytesPiece>("response_bytes", { key, offset: 0, length: BYTES_PIECE });
    const head = bytesFromBase64(first.base64);
    if (head.length >= first.size) return head;
    const bytes = new Uint8Array(first.size);
    bytes.set(head);
    for (let offset = head.length; offset < first.size;) {
      signal?.throwIfAborted();
      const piece = await invoke<BytesPiece>("response_bytes", { key, offset, length: BYTES_PIECE });
      const part = bytesFromBase64(piece.base64);
      if (piece.size !== first.size || part.length === 0 || offset + part.length > first.size)
        throw new Error("The response changed while it was being read: send the request again");
      bytes.set(part, offset);
      offset += part.length;
    }
    return bytes;
  }

  /** Writes the kept bytes where the user chooses; the path, or null when the dialog was cancelled. */
  async save(key: string, suggestedName: string): Promise<string | null> {
    const saved = await invoke<{ path: string } | null>("plugin:files|save_response", {
      key,
      suggested_name: suggestedName,
    });
    return saved?.path ?? null;
  }

  /** Writes a body's text where the user chooses (a response from the history keeps no bytes). */
  async saveText(suggestedName: string, text: string): Promise<string | null> {
    const saved = await invoke<{ path: string } | null>("plugin:files|save_export", {
      suggested_name: suggestedName,
      text,
    });
    return saved?.path ?? null;
  }

  /** How far the send under `requestId` has come; null when none is in flight. */
  progress(requestId: string): Promise<SendProgress | null> {
    return invoke<SendProgress | null>("http_progress", { requestId });
  }

  /** Lets the host drop the bytes kept under `key`, when it keeps any; a failure is only logged. */
  async release(key: string): Promise<void> {
    let known = false;
    for (const keys of this.keysByProject.values()) known = keys.delete(key) || known;
    if (!known) return;
    await invoke("release_response", { key }).catch((error: unknown) =>
      console.error("Failed to release a kept response:", error),
    );
  }

  /** Releases every body kept for a request of the project (its tab closed). */
  async releaseProject(projectId: string): Promise<void> {
    const keys = [...(this.keysByProject.get(projectId) ?? [])];
    await Promise.all(keys.map((key) => this.release(key)));
    this.keysByProject.delete(projectId);
  }
}

export const responseController = new ResponseController();
