import { useEffect, useState } from "react";
import { responseController, type KeptBody } from "../../core";

export type ImageUrl = { status: "loading" } | { status: "ready"; url: string } | { status: "failed"; message: string };

const errorText = (error: unknown) =>
  typeof error === "string" ? error : error instanceof Error ? error.message : String(error);

/**
 * An object URL of the kept bytes as a Blob of `mediaType`, read from the host in pieces. The
 * URL is revoked, and a read under way dropped, when the response changes or the view goes.
 */
export function useImageUrl(key: string, kept: KeptBody, mediaType: string): ImageUrl {
  const [state, setState] = useState<ImageUrl>({ status: "loading" });

  useEffect(() => {
    const reading = new AbortController();
    let url: string | null = null;
    setState({ status: "loading" });
    responseController
      .readBytes(key, reading.signal)
      .then((bytes) => {
        if (reading.signal.aborted) return;
        url = URL.createObjectURL(new Blob([bytes as Uint8Array<ArrayBuffer>], { type: mediaType }));
        setState({ status: "ready", url });
      })
      .catch((error: unknown) => {
        if (!reading.signal.aborted) setState({ status: "failed", message: errorText(error) });
      });
    return () => {
      reading.abort();
      if (url !== null) URL.revokeObjectURL(url);
    };
    // A new response under the same key comes with a new kept record.
  }, [key, kept, mediaType]);

  return state;
}
