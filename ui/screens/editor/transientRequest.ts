// The seam by which the editor edits a request that is not in the request list: a draft opened
// from the history. It is held by whoever opened it (the workspace), not by the RequestStore, so
// the editor hands its sends and saves back through these calls instead of writing them.
import type { RequestContent, RequestRecord } from "../../core";

export interface TransientRequest {
  /** Where the draft comes from, shown above it, e.g. "From history · sent 17 December 2026, 14:05:09". */
  origin: string;
  /** The draft record with the response of a send from it (the editor shows what the record holds). */
  onSent: (record: RequestRecord) => void;
  /** Save (and Ctrl+S) ask for a name and create a request from the content. */
  onSaveAs: (content: Required<RequestContent>) => void;
}
