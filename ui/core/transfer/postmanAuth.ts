// Postman's `auth` blocks both ways. v2.1 writes each field as {key, value} in a list, v2.0 as an
// object of fields; both are read. Absent means "inherit", `noauth` means none; the kinds the
// program cannot send (OAuth, Digest, AWS, …) become no auth plus a note, and are reported.

import type { RequestAuth } from "../requests/auth";
import { isObject, looseText, objectAt, textAt, type JsonObject } from "./fieldReaders";
import { unsupportedAuth, type ReadAuth } from "./documentParts";
import type { LossLog } from "./importErrors";

const LABELS: Record<string, string> = {
  oauth1: "OAuth 1.0",
  oauth2: "OAuth 2.0",
  digest: "Digest",
  hawk: "Hawk",
  awsv4: "AWS Signature",
  ntlm: "NTLM",
  akamai: "Akamai EdgeGrid",
  edgegrid: "Akamai EdgeGrid",
  jwt: "JWT Bearer",
  asap: "ASAP (Atlassian)",
};

function fields(block: unknown, path: string): Record<string, string> {
  const out: Record<string, string> = {};
  if (Array.isArray(block)) {
    for (const entry of block)
      if (isObject(entry) && typeof entry.key === "string") out[entry.key] = looseText(entry.value);
  } else if (isObject(block)) {
    for (const [key, value] of Object.entries(block)) out[key] = looseText(value);
  } else if (block !== undefined && block !== null) textAt(block, path);
  return out;
}

export function readPostmanAuth(value: unknown, path: string, place: string, losses: LossLog): ReadAuth {
  const block = objectAt(value, path);
  if (!block) return { auth: { type: "inherit" } };
  const type = textAt(block.type, `${path}.type`);
  const own = (name: string) => fields(block[name], `${path}.${name}`);
  switch (type) {
    case "":
    case "inherit":
      return { auth: { type: "inherit" } };
    case "noauth":
      return { auth: { type: "none" } };
    case "bearer":
      return { auth: { type: "bearer", token: own("bearer").token ?? "" } };
    case "basic": {
      const f = own("basic");
      return { auth: { type: "basic", username: f.username ?? "", password: f.password ?? "" } };
    }
    case "apikey": {
      const f = own("apikey");
      return {
        auth: { type: "apikey", key: f.key ?? "", value: f.value ?? "", in: f.in === "query" ? "query" : "header" },
      };
    }
    default: {
      const label = LABELS[type] ?? type;
      losses.add(`${label} authorization`, place);
      return unsupportedAuth(label, "Postman");
    }
  }
}

const field = (key: string, value: string) => ({ key, value, type: "string" });

/** The auth block for an item; undefined (no block at all) is how Postman writes "inherit". */
export function writePostmanAuth(auth: RequestAuth): JsonObject | undefined {
  switch (auth.type) {
    case "inherit":
      return undefined;
    case "none":
      return { type: "noauth" };
    case "bearer":
      return { type: "bearer", bearer: [field("token", auth.token)] };
    case "basic":
      return { type: "basic", basic: [field("username", auth.username), field("password", auth.password)] };
    case "apikey":
      return { type: "apikey", apikey: [field("key", auth.key), field("value", auth.value), field("in", auth.in)] };
  }
}
