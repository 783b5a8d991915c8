import type { OpenedEntry } from "../../core";
import type { RecordedResponseView } from "../response/ResponsePanel";
import { sentLabel } from "./sentLabel";

/** An opened entry as the response panel shows it. */
export function openedView(entry: OpenedEntry): RecordedResponseView {
  return { sentLabel: sentLabel(entry.summary.sentAt), response: entry.response, note: entry.note };
}
