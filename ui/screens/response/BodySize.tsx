import { useMemo } from "react";
import { byteSizeText, responseByteSize, type HttpResponse } from "../../core";

/**
 * The body's size in the bar: the bytes as received when the host kept them, else the UTF-8
 * length of the text (a response from the history), counted once per response.
 */
export function BodySize({ response }: { response: HttpResponse }) {
  const bytes = useMemo(() => responseByteSize(response), [response]);
  return <span className="font-mono text-xs text-gray-500 dark:text-gray-400">{`Size: ${byteSizeText(bytes)}`}</span>;
}
