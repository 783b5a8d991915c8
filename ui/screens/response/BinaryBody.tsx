import { useMemo } from "react";
import { byteSizeText, responseByteSize, type HttpResponse } from "../../core";
import { SaveResponseButton } from "./SaveResponseButton";
import type { SaveSource } from "./useSaveResponse";

/** Bytes that are not text: never drawn as text, only their size and a way to save them. */
export function BinaryBody({ response, source, note }: { response: HttpResponse; source: SaveSource; note?: string }) {
  const size = useMemo(() => responseByteSize(response), [response]);
  return (
    <div className="absolute inset-0 flex flex-col items-center justify-center gap-3 p-4 text-center text-gray-600 dark:text-gray-400">
      <p>{`Binary body, ${byteSizeText(size)}`}</p>
      {note && <p className="font-sans text-xs">{note}</p>}
      <SaveResponseButton response={response} source={source} label="Save to file" />
    </div>
  );
}
