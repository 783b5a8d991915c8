// "Save response": the bytes the host kept go straight from the host to the file. A response
// shown from the history has no kept bytes; its text is saved instead when it is text, and when
// it is not (its bytes could not survive as text) or was not kept at all, saving is refused with
// the reason, shown as the button's title.
import { useCallback, useMemo } from "react";
import { bodyKind, headerIn, notify, responseController, responseFileName, type HttpResponse } from "../../core";

export const SAVE_FAILED_TEXT = "The response could not be saved";
export const NOT_KEPT_TEXT = "The history did not keep this body: send the request again to save it";
export const TEXT_ONLY_TEXT = "Only the text of this binary body was kept: send the request again to save its bytes";

/** Where a response's bytes are kept (its request's id) and the URL its file name may come from. */
export interface SaveSource {
  key: string;
  url: string;
}

const errorText = (error: unknown) =>
  typeof error === "string" ? error : error instanceof Error ? error.message : String(error);

export function useSaveResponse(response: HttpResponse, source: SaveSource) {
  const plan = useMemo(() => {
    const kind = bodyKind(response).kind;
    const name = responseFileName({
      contentDisposition: headerIn(response.headers, "content-disposition"),
      contentType: headerIn(response.headers, "content-type"),
      url: source.url,
      binary: kind !== "text",
    });
    if (response.kept) return { name, refused: null, write: () => responseController.save(source.key, name) };
    if (response.body === "") return { name, refused: NOT_KEPT_TEXT, write: null };
    if (kind !== "text") return { name, refused: TEXT_ONLY_TEXT, write: null };
    return { name, refused: null, write: () => responseController.saveText(name, response.body) };
  }, [response, source.key, source.url]);

  const save = useCallback(async () => {
    if (!plan.write) return;
    try {
      const path = await plan.write();
      if (path !== null) notify.success(`Saved to ${path}`);
    } catch (error) {
      console.error("Failed to save the response:", error);
      notify.error(SAVE_FAILED_TEXT, errorText(error));
    }
  }, [plan]);

  return { save, refused: plan.refused };
}
