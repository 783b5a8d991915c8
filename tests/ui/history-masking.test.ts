// @vitest-environment node
// No secret reaches the history: for each place a secret can be in a send (each header kind,
// cookies both ways, the API key in a header or the query, basic credentials in the auth or the
// URL, a bearer token, a secret variable used anywhere or answered back), the send is recorded
// through the real host and its rows are read back and searched for the secret as typed and as
// it travels encoded. What is not secret around it (the scheme word, cookie names, attributes)
// is still there.

import { afterAll, beforeAll, describe, expect, it } from "vitest";
import type { HttpResponse, RequestContent, VariableScope } from "../../ui/core";
import { loadCore, type Core } from "./support/core";
import { recordingOf, response, storedHistory } from "./support/history";
import { startHost, type HostProcess } from "./support/hostProcess";

let host: HostProcess;
let core: Core;

beforeAll(async () => {
  host = startHost();
  core = await loadCore(host);
});
afterAll(() => host.stop());

const URL = "http://127.0.0.1:9/path";
const row = (key: string, value: string) => ({ key, value, active: true });
const secretScope = (key: string, value: string, source = "Base"): VariableScope => ({
  source,
  variables: [{ key, value, enabled: true, secret: true }],
});

interface Case {
  content: RequestContent;
  scopes?: VariableScope[];
  answer?: Partial<HttpResponse>;
  /** Failed with this text instead of answering. */
  failure?: string;
  secrets: string[];
  kept: string[];
}

const CASES: Record<string, Case> = {
  "an Authorization header": {
    content: { method: "GET", url: URL, headers: [row("Authorization", "Bearer hdr-token-1234")] },
    secrets: ["hdr-token-1234"],
    kept: ["Bearer ••••••"],
  },
  "a Proxy-Authorization header": {
    content: { method: "GET", url: URL, headers: [row("Proxy-Authorization", "Basic cHJveHk6cGFzc3dvcmQ=")] },
    secrets: ["cHJveHk6cGFzc3dvcmQ="],
    kept: ["Basic ••••••"],
  },
  "a Cookie header": {
    content: { method: "GET", url: URL, headers: [row("Cookie", "session=cookie-val-1; theme=cookie-val-2")] },
    secrets: ["cookie-val-1", "cookie-val-2"],
    kept: ["session=••••••", "theme=••••••"],
  },
  "a Set-Cookie answer, echoed in the body": {
    content: { method: "GET", url: URL },
    answer: {
      headers: { "set-cookie": "sid=set-cookie-val; Path=/; HttpOnly" },
      body: '{"issued":"set-cookie-val"}',
    },
    secrets: ["set-cookie-val"],
    kept: ["sid=••••••; Path=/; HttpOnly"],
  },
  "an API key in a header": {
    content: {
      method: "GET",
      url: URL,
      auth: { type: "apikey", key: "X-Api-Key", value: "apikey-hdr-val", in: "header" },
    },
    secrets: ["apikey-hdr-val"],
    kept: ["X-Api-Key"],
  },
  "an API key in the query, echoed back": {
    content: { method: "GET", url: URL, auth: { type: "apikey", key: "api_key", value: "key query/val", in: "query" } },
    answer: { body: '{"args":{"api_key":"key query/val"}}' },
    secrets: ["key query/val", "key%20query%2Fval", "key+query%2Fval"],
    kept: ["api_key=••••••"],
  },
  "basic credentials in the auth": {
    content: { method: "GET", url: URL, auth: { type: "basic", username: "alice", password: "basic-pass-val" } },
    secrets: ["basic-pass-val", btoa("alice:basic-pass-val")],
    kept: ["alice", "Basic ••••••"],
  },
  "basic credentials in the URL": {
    content: { method: "GET", url: "http://bob:url-pass-val@127.0.0.1:9/path" },
    secrets: ["url-pass-val"],
    kept: ["bob:••••••@127.0.0.1"],
  },
  "a bearer token, echoed in the headers of the answer": {
    content: { method: "GET", url: URL, auth: { type: "bearer", token: "bearer-tok-val" } },
    answer: { headers: { "x-seen": "Bearer bearer-tok-val" } },
    secrets: ["bearer-tok-val"],
    kept: ["Bearer ••••••"],
  },
  "a secret variable in the URL": {
    content: { method: "GET", url: "http://127.0.0.1:9/{{tok}}/x?q={{tok}}" },
    scopes: [secretScope("tok", "var-url-val")],
    secrets: ["var-url-val"],
    kept: ["{{tok}}"],
  },
  "a secret variable in a header": {
    content: { method: "GET", url: URL, headers: [row("X-Custom", "pre-{{tok}}")] },
    scopes: [secretScope("tok", "var-hdr-val")],
    secrets: ["var-hdr-val"],
    kept: ["pre-••••••", "pre-{{tok}}"],
  },
  "a secret variable in a JSON body, quoted": {
    content: { method: "POST", url: URL, body_type: "json", body: '{"password":"{{tok}}"}' },
    scopes: [secretScope("tok", 'var"body')],
    secrets: ['var"body', 'var\\"body'],
    kept: ["password", "••••••"],
  },
  "a secret variable in a form row": {
    content: {
      method: "POST",
      url: URL,
      body_type: "x-www-form-urlencoded",
      formFields: [row("pin", "{{tok}}")],
    },
    scopes: [secretScope("tok", "var form val")],
    secrets: ["var form val", "var+form+val"],
    kept: ["pin=••••••"],
  },
  "a folder's secret variable answered back in the body": {
    content: { method: "GET", url: "http://127.0.0.1:9/{{folderTok}}" },
    scopes: [secretScope("folderTok", "folder-var-val", "Folder A")],
    answer: { body: "you sent folder-var-val", headers: { "x-echo": "folder-var-val" } },
    secrets: ["folder-var-val"],
    kept: ["you sent ••••••"],
  },
  "a secret variable typed as a value, not a reference": {
    content: { method: "GET", url: URL, headers: [row("X-Key", "typed-secret-val")] },
    scopes: [secretScope("tok", "typed-secret-val")],
    secrets: ["typed-secret-val"],
    kept: ["X-Key"],
  },
  "the URL of a failure's text": {
    content: { method: "GET", url: URL, auth: { type: "apikey", key: "k", value: "failed-key-val", in: "query" } },
    failure: "could not connect for url (http://127.0.0.1:9/path?k=failed-key-val)",
    secrets: ["failed-key-val"],
    kept: ["could not connect"],
  },
};

describe("every secret-bearing place", () => {
  it.each(Object.entries(CASES))("%s is masked in every written row", async (_name, testCase) => {
    const project = await core.projectController.createNewProject("Masking", "", "");
    const recording = recordingOf(core, project.uid, testCase.content, testCase.scopes);
    const outcome =
      testCase.failure === undefined
        ? { kind: "response" as const, response: response(testCase.answer) }
        : { kind: "failed" as const, error: testCase.failure };
    await core.historyController.write(recording, outcome);

    // Every text the host holds for the project: each column of its entries and each body.
    const { entries, bodies } = await storedHistory(host, project.uid);
    expect(entries).toHaveLength(1);
    const written = [
      ...entries.flatMap((entry) => Object.values(entry).filter((value) => typeof value === "string")),
      ...bodies.map((stored) => stored.body),
    ].join("\n");
    for (const secret of testCase.secrets) expect(written).not.toContain(secret);
    for (const kept of testCase.kept) expect(written).toContain(kept);
  });
});

describe("the draft as typed", () => {
  it("keeps references to secrets, and masks secrets typed as they are", async () => {
    const project = await core.projectController.createNewProject("Draft", "", "");
    const content: RequestContent = {
      method: "GET",
      url: URL,
      headers: [row("Authorization", "Bearer {{tok}}"), row("Cookie", "a=literal-cookie")],
      auth: { type: "basic", username: "u", password: "{{pass}}" },
    };
    const scopes = [
      { source: "Base", variables: [{ key: "tok", value: "tok-val-1", enabled: true, secret: true }] },
      { source: "Base", variables: [{ key: "pass", value: "pass-val-1", enabled: true }] },
    ];
    await core.historyController.write(recordingOf(core, project.uid, content, scopes), {
      kind: "response",
      response: response(),
    });
    const { entries } = await storedHistory(host, project.uid);
    const details = core.readDetails(entries[0].details);
    expect(details.problem).toBeNull();
    expect(details.details?.draft.headers.map((h) => h.value)).toEqual(["Bearer {{tok}}", "a=••••••"]);
    expect(details.details?.draft.auth).toEqual({ type: "basic", username: "u", password: "{{pass}}" });
    // What was sent had the values in; they are masked there.
    expect(details.details?.sent.auth).toEqual({ type: "basic", username: "u", password: "••••••" });
    expect(JSON.stringify(entries)).not.toMatch(/tok-val-1|pass-val-1|literal-cookie/);
  });
});
