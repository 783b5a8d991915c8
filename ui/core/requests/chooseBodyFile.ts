// The native dialog that picks a file to send as a request's body. The host answers the path,
// name and size only: the file is read when the request is sent, by the host.

import { invoke } from "../bridge/invoke";

export interface ChosenBodyFile {
  path: string;
  name: string;
  size: number;
}

/** The chosen file, or null when the user closed the dialog. */
export function chooseBodyFile(): Promise<ChosenBodyFile | null> {
  return invoke<ChosenBodyFile | null>("plugin:files|choose_body_file");
}
