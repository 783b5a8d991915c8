// A body that is not text: an image the page can draw is previewed from the kept bytes (up to
// PREVIEW_LIMIT: a larger one would cost more memory than a look is worth); anything else, and an
// image whose bytes were not kept (one from the history), shows as the binary notice.
import type { BodyKind, HttpResponse } from "../../core";
import { BinaryBody } from "./BinaryBody";
import { ImagePreview } from "./ImagePreview";
import type { SaveSource } from "./useSaveResponse";

export const PREVIEW_LIMIT = 50 * 1024 * 1024;

interface NonTextBodyProps {
  response: HttpResponse;
  kind: Exclude<BodyKind, { kind: "text" }>;
  source: SaveSource;
}

export function NonTextBody({ response, kind, source }: NonTextBodyProps) {
  const { kept } = response;
  if (kind.kind === "image" && kept && kept.size <= PREVIEW_LIMIT) {
    return <ImagePreview response={{ ...response, kept }} mediaType={kind.mediaType} source={source} />;
  }
  return <BinaryBody response={response} source={source} />;
}
