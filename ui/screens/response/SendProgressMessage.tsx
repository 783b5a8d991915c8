import { byteSizeText, type SendProgress } from "../../core";
import { PaneMessage } from "./PaneMessage";
import { useSendProgress } from "./useSendProgress";

/** "Received 12.4 MB of 100.0 MB · 41.2 MB/s"; null before the first byte. */
export function progressText(progress: SendProgress | null): string | null {
  if (!progress || progress.received <= 0) return null;
  const received = byteSizeText(progress.received);
  const total = progress.total === null ? "" : ` of ${byteSizeText(progress.total)}`;
  return `Received ${received}${total} · ${byteSizeText(progress.bytes_per_second)}/s`;
}

/** What the pane shows while a send is in flight: how much of the body has come, once any has. */
export function SendProgressMessage({ requestId }: { requestId: string | null }) {
  const text = progressText(useSendProgress(requestId));
  return <PaneMessage>{text ?? "Processing..."}</PaneMessage>;
}
