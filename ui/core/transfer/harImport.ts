// HAR 1.2 captures (browser devtools exports): one request per entry, in the order captured,
// named by method and path. Cookies, and the pseudo-headers HTTP/2 and HTTP/3 show as headers
// (":authority", ":path", …), are left out and reported: the cookies are a browser session's,
// and the pseudo-headers are made from the URL when the request is sent. Content-Length is left
// out too, as it is worked out again from the body that is sent.

import { decodeFormPair } from "../requests/formEncoding";
import { paramsFromUrl } from "../requests/queryString";
import { isJsonMedia, mediaType, nameFromUrl, newRequest } from "./documentParts";
import { isObject, listAt, looseText, objectAt, textAt, wrongType, type JsonObject } from "./fieldReaders";
import type { LossLog } from "./importErrors";
import type { ProjectDocument, RequestDocument } from "./projectDocument";

export function isHar(tree: unknown): tree is { log: JsonObject } {
  return isObject(tree) && isObject(tree.log) && Array.isArray(tree.log.entries);
}

function body(
  request: RequestDocument,
  postData: JsonObject | undefined,
  path: string,
  place: string,
  losses: LossLog,
): void {
  if (!postData) return;
  const media = mediaType(looseText(postData.mimeType));
  const text = textAt(postData.text, `${path}.text`);
  const params = listAt(postData.params, `${path}.params`).filter(isObject);
  if (
    media === "multipart/form-data" ||
    (media === "application/x-www-form-urlencoded" && params.length > 0 && text === "")
  ) {
    const files = params.filter((param) => param.fileName !== undefined);
    losses.add("form-data file fields", place, files.length);
    request.body_type = media === "multipart/form-data" ? "form-data" : "x-www-form-urlencoded";
    request.formFields = params
      .filter((param) => !files.includes(param))
      .map((param) => ({ key: looseText(param.name), value: looseText(param.value), active: true }));
    return;
  }
  if (media === "application/x-www-form-urlencoded") {
    request.body_type = "x-www-form-urlencoded";
    // Each pair keeps its text as captured, so the body is sent again byte for byte.
    request.formFields = text
      .split("&")
      .filter((piece) => piece !== "")
      .map((piece) => {
        const [key, value] = decodeFormPair(piece);
        return { key, value, active: true, typed: piece };
      });
    return;
  }
  if (text === "") return;
  request.body_type = isJsonMedia(media) ? "json" : "raw";
  request.body = text;
}

export function readHar(tree: { log: JsonObject }, projectName: string, losses: LossLog): ProjectDocument {
  const pages = listAt(tree.log.pages, "log.pages");
  const title = isObject(pages[0]) ? looseText(pages[0].title) : "";
  const items = listAt(tree.log.entries, "log.entries").map((entry, k) => {
    const path = `log.entries[${k}].request`;
    if (!isObject(entry)) throw wrongType(`log.entries[${k}]`, "an object", entry);
    const fields = objectAt(entry.request, path) ?? {};
    const method = (textAt(fields.method, `${path}.method`).trim() || "GET").toUpperCase();
    const url = textAt(fields.url, `${path}.url`).trim();
    const request = newRequest(nameFromUrl(method, url), method, url);
    const place = request.name;
    request.auth = { type: "none" };
    request.params = paramsFromUrl(url);
    let cookies = listAt(fields.cookies, `${path}.cookies`).length > 0;
    for (const [h, header] of listAt(fields.headers, `${path}.headers`).entries()) {
      if (!isObject(header)) continue;
      const key = textAt(header.name, `${path}.headers[${h}].name`);
      const lower = key.toLowerCase();
      if (key.startsWith(":")) losses.add("HTTP/2 and HTTP/3 pseudo-headers (:authority, :path, …)", place);
      else if (lower === "cookie") cookies = true;
      else if (lower !== "content-length")
        request.headers.push({ key, value: textAt(header.value, `${path}.headers[${h}].value`), active: true });
    }
    // Counted once a request: the Cookie header and the cookies list are the same cookies.
    if (cookies) losses.add("cookies", place);
    body(request, objectAt(fields.postData, `${path}.postData`), `${path}.postData`, place, losses);
    return request;
  });
  return { name: title || projectName, description: "", variables: [], environments: [], items };
}
