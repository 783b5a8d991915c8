// "Copy as cURL": the on-screen request as a command line on the clipboard, with a toast that
// says whether the clipboard took it.
import { notify, toCurl, type RequestContent } from "../../../core";
import { writeClipboard } from "../../response/writeClipboard";

export const CURL_COPIED_TEXT = "cURL command copied to clipboard";
export const CURL_COPY_FAILED_TEXT = "Failed to copy cURL command";

export async function copyAsCurl(content: RequestContent): Promise<void> {
  try {
    await writeClipboard(toCurl(content));
  } catch (error) {
    console.error("Failed to copy cURL command:", error);
    notify.error(CURL_COPY_FAILED_TEXT);
    return;
  }
  notify.success(CURL_COPIED_TEXT);
}
