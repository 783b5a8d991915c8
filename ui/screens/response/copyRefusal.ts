// Why Copy Response is disabled: a body shown as bytes rather than text (the binary notice or an
// image) decodes to replacement characters, which are no use on the clipboard; Save keeps its bytes.
import type { BodyKind } from "../../core";

export const BINARY_COPY_REFUSAL = "A binary body cannot be copied as text: use Save";
export const IMAGE_COPY_REFUSAL = "An image cannot be copied as text: use Save";

/** The reason Copy is refused for a body of this kind; null for text, which copies. */
export function copyRefusalFor(kind: BodyKind): string | null {
  if (kind.kind === "binary") return BINARY_COPY_REFUSAL;
  if (kind.kind === "image") return IMAGE_COPY_REFUSAL;
  return null;
}
