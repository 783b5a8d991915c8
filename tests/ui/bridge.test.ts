// @vitest-environment node
// The command bridge against the real host: arguments serialised by the bridge itself, values
// JSON cannot carry refused at once, and host failures delivered as the host's error string.

import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { loadCore, type Core } from "./support/core";
import { startHost, type HostProcess } from "./support/hostProcess";
import { DB, sqlSelect } from "./support/sql";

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
        const call = JSON.parse(message) as { cmd: string; args: { id: string; piece: number } };
        asked.push(call);
        const piece = call.cmd === "large_string_piece" ? strings[call.args.id]?.[call.args.piece] : undefined;
        if (piece === undefined) throw new Error("no such piece of a large string");
        return piece;
      };
      return { asked, post };
    }
    const pieceCall = (id: string, piece: number) => ({ cmd: "large_string_piece", args: { id, piece } });

    it.each([
      ["a member", { status: 200, body: null }, ["body"], { status: 200, body: "début ✓ fin" }],
      ["a nested list item", { rows: [["a", null]] }, ["rows", 0, 1], { rows: [["a", "début ✓ fin"]] }],
      ["the whole answer", null, [], "début ✓ fin"],
    ])("reads the pieces in order and puts %s back where it was", async (_case, value, path, expected) => {
      const host = pieceServer({ s1: ["début ", "✓", " fin"] });
      const reply = { value, largeStrings: [{ path, id: "s1", pieces: 3 }] };
      await expect(core.withLargeStrings(reply, host.post)).resolves.toEqual(expected);
      expect(host.asked).toEqual([0, 1, 2].map((piece) => pieceCall("s1", piece)));
    });

    it("keeps several pieces in flight and joins them in order whatever order they come back in", async () => {
      const strings = ["a", "b", "c", "d", "e", "f", "g"];
      let inFlight = 0;
      let most = 0;
      const post = async (message: string) => {
        const { piece } = (JSON.parse(message) as { args: { piece: number } }).args;
        inFlight++;
        most = Math.max(most, inFlight);
        // Later pieces come back sooner.
        await new Promise((resolve) => setTimeout(resolve, (strings.length - piece) * 3));
        inFlight--;
        return strings[piece];
      };
      const reply = { value: null, largeStrings: [{ path: [], id: "s1", pieces: strings.length }] };
      await expect(core.withLargeStrings(reply, post)).resolves.toBe("abcdefg");
      expect(most).toBeGreaterThan(1);
      expect(most).toBeLessThan(strings.length);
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
              return message.startsWith('{"cmd":"large_string_piece"')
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
          '{"cmd":"large_string_piece","args":{"id":"s9","piece":0}}',
        ]);
      } finally {
        delete page.webkit;
        core.setInvokeImplementation((message) => host.transport(message));
      }
    });

    describe("by the headless host, as by the window", () => {
      // 2.8 MB of text whose characters take one to four bytes: three pieces of at most 1 MiB.
      const BIG = "aé✓😀".repeat(280_000);
      const select = {
        db: DB,
        query: "SELECT 7 AS n, replace(hex(zeroblob(280000)), '00', $1) AS big",
        values: ["aé✓😀"],
      };
      const utf8Bytes = (text: string) => new TextEncoder().encode(text).length;
      const piece = (id: string, index: unknown) =>
        host.post(JSON.stringify({ cmd: "large_string_piece", args: { id, piece: index } })).then(
          (text) => ({ ok: text }),
          (error: Error) => ({ err: error.message }),
        );

      beforeAll(() => sqlSelect(host, "SELECT 1"));

      it("takes a large answer apart, hands out each piece once, and refuses a malformed piece call", async () => {
        const reply = (await host.post(
          JSON.stringify({ largeStrings: true, cmd: "plugin:sql|select", args: select }),
        )) as {
          value: unknown;
          largeStrings: { path: unknown[]; id: string; pieces: number }[];
        };
        expect(reply.value).toEqual([{ n: 7, big: null }]);
        expect(reply.largeStrings).toEqual([{ path: [0, "big"], id: expect.any(String), pieces: 3 }]);
        const [{ id }] = reply.largeStrings;

        const pieces: string[] = [];
        for (let index = 0; index < 3; index++) {
          const answer = await piece(id, index);
          expect(answer).toEqual({ ok: expect.any(String) });
          pieces.push((answer as { ok: string }).ok);
        }
        expect(pieces.map(utf8Bytes).every((bytes) => bytes > 0 && bytes <= 1 << 20)).toBe(true);
        expect(pieces.join("")).toBe(BIG);

        expect(await piece(id, 0)).toEqual({ err: "no such piece of a large string" });
        expect(await piece("0".repeat(32), 0)).toEqual({ err: "no such piece of a large string" });
        expect(await piece(id, -1)).toEqual({
          err: "invalid args `piece` for command `large_string_piece`: invalid value: integer `-1`, expected usize",
        });
      });

      it("answers a call that does not ask for pieces whole", async () => {
        await expect(host.post(JSON.stringify({ cmd: "plugin:sql|select", args: select }))).resolves.toEqual([
          { n: 7, big: BIG },
        ]);
      });

      it("answers a call that asks for text with its answer's JSON text, large strings apart or whole", async () => {
        const asText = (members: Record<string, unknown>) =>
          host.post(JSON.stringify({ answerAsText: true, ...members, cmd: "plugin:sql|select", args: select }));
        const whole = await asText({});
        expect(typeof whole).toBe("string");
        expect(JSON.parse(whole as string)).toEqual([{ n: 7, big: BIG }]);
        const apart = JSON.parse((await asText({ largeStrings: true })) as string) as Record<string, unknown>;
        expect(apart).toEqual({
          value: [{ n: 7, big: null }],
          largeStrings: [{ path: [0, "big"], id: expect.any(String), pieces: 3 }],
        });
      });

      it("reads the pieces back through invoke, which tells only of the call itself", async () => {
        host.clearEvents();
        await expect(core.invoke("plugin:sql|select", select)).resolves.toEqual([{ n: 7, big: BIG }]);
        expect(host.sent()).toEqual([{ cmd: "plugin:sql|select", args: select }]);
      });
    });
  });
});
