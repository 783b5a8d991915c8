// For the tests of a response's kept bytes: whether the host keeps a body, a request sent as the
// editor sends it (its raw body kept under its id, the headers as a list), and what jsdom lacks to
// look at an image: object URLs of Blobs, and a Blob's bytes.

import {
  projectController,
  requestController,
  sendOptions,
  type HttpResponse,
  type RequestRecord,
} from "../../../ui/core";
import type { HostProcess } from "./hostProcess";

const GONE = "the response is no longer kept: send the request again";

/** Whether `host` still keeps a body under `key`. */
export function keeps(host: HostProcess, key: string): Promise<boolean> {
  return host.call("response_bytes", { key }).then(
    () => true,
    (error: unknown) => {
      if (error !== GONE) throw error;
      return false;
    },
  );
}

/**
 * A new request (in a new project unless one is named, at its top level unless a folder is),
 * sent to `url` keeping its body; the record with the response.
 */
export async function sentKeeping(
  url: string,
  where: { projectId?: string; folderId?: string } = {},
): Promise<RequestRecord & { response: HttpResponse }> {
  const projectId = where.projectId ?? (await projectController.createNewProject("Bytes", "", "")).uid;
  const created = await requestController.createRequest(projectId, "Bytes", "GET", where.folderId ?? null);
  const record = { ...created, url };
  const response = await requestController.executeRequest(record, undefined, undefined, {
    ...sendOptions({}),
    keepAs: record.id,
    headerList: true,
  });
  return { ...record, response };
}

/** Object URLs as a browser makes them, remembered with their Blobs, and which were revoked. */
export function installObjectUrls() {
  const blobs = new Map<string, Blob>();
  const revoked: string[] = [];
  let next = 0;
  Object.assign(URL, {
    createObjectURL: (blob: Blob) => {
      next += 1;
      const url = `blob:test/${next}`;
      blobs.set(url, blob);
      return url;
    },
    revokeObjectURL: (url: string) => void revoked.push(url),
  });
  return {
    blobs,
    revoked,
    uninstall: () => {
      Reflect.deleteProperty(URL, "createObjectURL");
      Reflect.deleteProperty(URL, "revokeObjectURL");
    },
  };
}

export function blobBytes(blob: Blob): Promise<Buffer> {
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => resolve(Buffer.from(reader.result as ArrayBuffer));
    reader.onerror = () => reject(reader.error);
    reader.readAsArrayBuffer(blob);
  });
}
