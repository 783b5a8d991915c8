// "Copy as cURL": the on-screen request as a command line on the clipboard, with a toast that
// says whether the clipboard took it. The command is built from the effective request, so it
// sends what Send sends: what the folders give laid on, variables resolved, names no scope
// defines left as typed, and the time limit, certificate check and redirects Send would use.
import {
  effectiveRequest,
  notify,
  sendOptions,
  settingsStore,
  toCurl,
  type Inheritance,
  type RequestContent,
  type RequestSettingOverrides,
  type VariableScope,
} from "../../../core";
import { writeClipboard } from "../../response/writeClipboard";

export const CURL_COPIED_TEXT = "cURL command copied to clipboard";
export const CURL_COPY_FAILED_TEXT = "Failed to copy cURL command";

function reason(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}

export async function copyAsCurl(
  content: RequestContent,
  scopes: readonly VariableScope[] = [],
  inheritance?: Inheritance,
  overrides?: RequestSettingOverrides,
): Promise<void> {
  let command: string;
  try {
    const send = sendOptions(settingsStore.getSnapshot().settings, overrides);
    command = toCurl(effectiveRequest(content, scopes, { inheritance }).content, { send });
  } catch (error) {
    notify.error(CURL_COPY_FAILED_TEXT, reason(error));
    return;
  }
  try {
    await writeClipboard(command);
  } catch (error) {
    console.error("Failed to copy cURL command:", error);
    notify.error(CURL_COPY_FAILED_TEXT);
    return;
  }
  notify.success(CURL_COPIED_TEXT);
}
