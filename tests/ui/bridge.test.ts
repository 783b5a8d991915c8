// @vitest-environment node
// The command bridge against the real host: arguments serialised by the bridge itself, values
// JSON cannot carry refused at once, and host failures delivered as the host's error string.

import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { loadCore, type Core } from "./support/core";
import { startHost, type HostProcess } from "./support/hostProcess";

let host: HostProcess;
let core: Core;

beforeAll(async () => {
  host = startHost();
  core = await loadCore(host);
});
afterAll(() => host.stop());

describe("invoke", () => {
  it("sends an empty argument object when none is given and resolves with the result", async () => {
    host.clearEvents();
    await expect(core.invoke("close_splashscreen")).resolves.toBeNull();
    expect(host.sent()).toEqual([{ cmd: "close_splashscreen", args: {} }]);
  });

  it.each([
    ["an unknown command", "no_such_command", {}, "Command no_such_command not found"],
    [
      "a missing argument",
      "make_http_request",
      { method: "GET" },
      "invalid args `url` for command `make_http_request`: command make_http_request missing required key url",
    ],
    ["a bad connection string", "plugin:sql|load", { db: "ostrelan.db" }, "invalid connection url: ostrelan.db"],
  ])("rejects %s with the host's error string, not an Error", async (_case, cmd, args, text) => {
    const failure = await core.invoke(cmd, args).then(
      () => "resolved",
      (error: unknown) => error,
    );
    expect(failure).toBe(text);
  });

  const cyclic: Record<string, unknown> = { a: 1 };
  cyclic.self = cyclic;

  it.each([
    ["a cyclic value", { value: cyclic }, "a cyclic value"],
    ["a BigInt", { values: [1n] }, "a BigInt"],
    ["a function", { url: () => "x" }, "a function"],
    ["a symbol", { url: Symbol("x") }, "a symbol"],
    ["undefined inside a list", { values: ["a", undefined] }, "undefined inside a list"],
    ["a non-finite number", { values: [Number.NaN] }, "a non-finite number"],
  ])("refuses %s at once without reaching the host", async (_case, args, what) => {
    host.clearEvents();
    await expect(core.invoke("plugin:sql|select", args as Record<string, unknown>)).rejects.toBe(
      `cannot send command plugin:sql|select: its arguments hold ${what}`,
    );
    expect(host.sent()).toEqual([]);
  });

  it("drops an undefined property, as an absent optional argument", async () => {
    host.clearEvents();
    await expect(core.invoke("close_splashscreen", { extra: undefined })).resolves.toBeNull();
    expect(host.sent()).toEqual([{ cmd: "close_splashscreen", args: {} }]);
  });

  it("refuses arguments that are not an object", async () => {
    await expect(core.invoke("close_splashscreen", [] as unknown as Record<string, unknown>)).rejects.toBe(
      "cannot send command close_splashscreen: its arguments must be an object",
    );
  });

  it("rejects with a string when no bridge is present in the page", async () => {
    core.resetInvokeImplementation();
    try {
      await expect(core.invoke("close_splashscreen")).rejects.toBe("the host command bridge is not available");
    } finally {
      core.setInvokeImplementation((message) => host.transport(message));
    }
  });

  it("posts the serialised message to the web view's handler and unwraps its Error", async () => {
    const posted: string[] = [];
    const page = globalThis as { webkit?: unknown };
    page.webkit = {
      messageHandlers: {
        ostrelan: {
          postMessage: (message: string) => {
            posted.push(message);
            return Promise.reject(new Error("Command x not found"));
          },
        },
      },
    };
    core.resetInvokeImplementation();
    try {
      await expect(core.invoke("x", { a: [1, "b", null, true] })).rejects.toBe("Command x not found");
      expect(posted).toEqual(['{"answerAsText":true,"largeStrings":true,"cmd":"x","args":{"a":[1,"b",null,true]}}']);
    } finally {
      delete page.webkit;
      core.setInvokeImplementation((message) => host.transport(message));
    }
  });

  describe("large strings handed over apart", () => {
    // The host's side of it: pieces asked for by id and index, each answered once.
    function pieceServer(strings: Record<string, string[]>) {
      const asked: unknown[] = [];
      const post = async (message: string) => {
        const call = JSON.parse(message) as { largeString: string; piece: number };
        asked.push(call);
        const piece = strings[call.largeString]?.[call.piece];
        if (piece === undefined) throw new Error("no such piece of a large string");
        return piece;
      };
      return { asked, post };
    }

    it.each([
      ["a member", { status: 200, body: null }, ["body"], { status: 200, body: "début ✓ fin" }],
      ["a nested list item", { rows: [["a", null]] }, ["rows", 0, 1], { rows: [["a", "début ✓ fin"]] }],
      ["the whole answer", null, [], "début ✓ fin"],
    ])("reads the pieces in order and puts %s back where it was", async (_case, value, path, expected) => {
      const host = pieceServer({ s1: ["début ", "✓", " fin"] });
      const reply = { value, largeStrings: [{ path, id: "s1", pieces: 3 }] };
      await expect(core.withLargeStrings(reply, host.post)).resolves.toEqual(expected);
      expect(host.asked).toEqual([0, 1, 2].map((piece) => ({ largeString: "s1", piece })));
    });

    it("keeps a __proto__ key an ordinary member", async () => {
      const value = JSON.parse('{"__proto__": null}') as object;
      const reply = { value, largeStrings: [{ path: ["__proto__"], id: "s1", pieces: 1 }] };
      const result = (await core.withLargeStrings(reply, pieceServer({ s1: ["T"] }).post)) as object;
      expect(Object.getPrototypeOf(result)).toBe(Object.prototype);
      expect(Object.getOwnPropertyDescriptor(result, "__proto__")?.value).toBe("T");
    });

    it("answers with the value itself when nothing came apart, and fails when a piece is missing", async () => {
      const host = pieceServer({ s1: ["a"] });
      await expect(core.withLargeStrings({ value: [1, "a"] }, host.post)).resolves.toEqual([1, "a"]);
      const reply = { value: null, largeStrings: [{ path: [], id: "s1", pieces: 2 }] };
      await expect(core.withLargeStrings(reply, host.post)).rejects.toThrow("no such piece of a large string");
    });

    it("asks the web view's handler for the answer as text with large strings apart, and reads them through it", async () => {
      const posted: string[] = [];
      const page = globalThis as { webkit?: unknown };
      page.webkit = {
        messageHandlers: {
          ostrelan: {
            postMessage: async (message: string) => {
              posted.push(message);
              return message.startsWith('{"largeString"')
                ? "BODY"
                : JSON.stringify({
                    value: { status: 200, body: null },
                    largeStrings: [{ path: ["body"], id: "s9", pieces: 1 }],
                  });
            },
          },
        },
      };
      core.resetInvokeImplementation();
      try {
        await expect(core.invoke("make_http_request", { url: "u" })).resolves.toEqual({ status: 200, body: "BODY" });
        expect(posted).toEqual([
          '{"answerAsText":true,"largeStrings":true,"cmd":"make_http_request","args":{"url":"u"}}',
          '{"largeString":"s9","piece":0}',
        ]);
      } finally {
        delete page.webkit;
        core.setInvokeImplementation((message) => host.transport(message));
      }
    });
  });
});
