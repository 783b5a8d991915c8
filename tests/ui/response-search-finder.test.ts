// The body search's finder, the code its worker runs: which occurrences count as matches in a
// JSON body (inside one key or one value only; keys and values told apart), case, escaped quotes,
// any text for a body that is not JSON, and a search cut into slices finding what one run finds.

import { describe, expect, it } from "vitest";
import { BodySearch, type SearchProgress } from "../../ui/core";
import { MatchFinder } from "../../ui/core/responses/search/MatchFinder";
import type { SearchQuery, SearchScope } from "../../ui/core/responses/search/searchQuery";
import { SearchSession, type SearchAnswer, type SearchRequest } from "../../ui/core/responses/search/searchSession";

function find(body: string, query: Partial<SearchQuery> & { text: string }, isJson = true, slices = false) {
  const finder = new MatchFinder(body, { caseSensitive: false, scope: "both", ...query }, isJson);
  let rounds = 0;
  while (finder.run(() => slices) === "paused") rounds++;
  const { offsets, lengths } = finder.spans(0, finder.count);
  return {
    matches: Array.from(offsets, (at, index) => body.slice(at - 1, at + lengths[index] + 1)),
    rounds,
  };
}

describe("a JSON body", () => {
  const body = '{"Name": "name", "list": ["NAME", {"surname": 1}], "named": true, "n": "no"}';

  it.each<[SearchScope, boolean, string[]]>([
    ["both", false, ['"Name"', '"name"', '"NAME"', 'rname"', '"named']],
    ["keys", false, ['"Name"', 'rname"', '"named']],
    ["values", false, ['"name"', '"NAME"']],
    ["both", true, ['"name"', 'rname"', '"named']],
    ["keys", true, ['rname"', '"named']],
  ])("in %s, case-sensitive %s, matches each occurrence inside one key or value", (scope, caseSensitive, found) => {
    expect(find(body, { text: "name", scope, caseSensitive }).matches).toEqual(found);
  });

  it.each([
    ["punctuation between tokens", '": "'],
    ["a key with its quote", '"list'],
    ["across a key and its value", 'list": ['],
  ])("finds nothing in %s", (_, text) => {
    expect(find(body, { text }).matches).toEqual([]);
  });

  it.each<[string, SearchScope, string[]]>([
    ["numbers", "values", ["-12.5e"]],
    ["literals", "values", ["[true,"]],
    ["literals, not as keys", "keys", []],
  ])("finds %s as values", (_, scope, found) => {
    const numbers = '{"a": [true, false, null, -12.5e3]}';
    const text = found[0]?.slice(1, -1) ?? "true";
    expect(find(numbers, { text, scope }).matches).toEqual(found);
  });

  it("reads escaped quotes and backslashes inside strings as part of the string", () => {
    const escaped = String.raw`{"say \"key\": x": "a \\", "key": "\"key\""}`;
    expect(find(escaped, { text: "key", scope: "keys" }).matches).toEqual(['"key\\', '"key"']);
    expect(find(escaped, { text: "key", scope: "values" }).matches).toEqual(['"key\\']);
  });

  it("finds in slices exactly what one run finds, on a body of thousands of lines", () => {
    const large = JSON.stringify(Array.from({ length: 20_000 }, (_, id) => ({ id, label: `item ${id} of item` })));
    const whole = find(large, { text: "item", scope: "values" });
    const sliced = find(large, { text: "item", scope: "values" }, true, true);
    expect(sliced.rounds).toBeGreaterThan(1);
    expect(sliced.matches).toEqual(whole.matches);
    expect(whole.matches.slice(0, 2)).toEqual(['"item ', ' item"']);
  });
});

describe("a JSON body with escapes in its strings", () => {
  // Every escape kind, upper- and lower-case hex, a character beyond the BMP escaped and not.
  const body =
    String.raw`{"caf\u00e9": "Caf\u00C9 au lait", "say": "a \"quoted\" word", "path": "C:\\dir\/file",` +
    String.raw` "lines": "one\ntwo\ttab\r", "smile": "\ud83d\uDE00 and ` +
    "\u{1F600}" +
    String.raw`", "ctl": "\b\f|"}`;

  /** Matches written as parts of the body with the match in brackets ("caf[\u00e9]"), each found once in it. */
  function spansOf(...marked: string[]): Array<[number, number]> {
    return marked.map((part) => {
      const open = part.indexOf("[");
      const close = part.indexOf("]", open);
      const plain = part.slice(0, open) + part.slice(open + 1, close) + part.slice(close + 1);
      const at = body.indexOf(plain);
      expect(body.indexOf(plain, at + 1), `${part} is found once`).toBe(-1);
      return [at + open, close - open - 1];
    });
  }

  function foundSpans(query: Partial<SearchQuery> & { text: string }): Array<[number, number]> {
    const finder = new MatchFinder(body, { caseSensitive: false, scope: "both", ...query }, true);
    while (finder.run(() => false) === "paused");
    const { offsets, lengths } = finder.spans(0, finder.count);
    return Array.from(offsets, (at, index) => [at, lengths[index]]);
  }

  it.each<[string, Partial<SearchQuery> & { text: string }, string[]]>([
    ["a \\u escape, either case", { text: "é" }, ['caf[\\u00e9]"', "Caf[\\u00C9]"]],
    ["a \\u escape, case-sensitive", { text: "é", caseSensitive: true }, ['caf[\\u00e9]"']],
    ["upper-case hex for another case", { text: "É", caseSensitive: true }, ["Caf[\\u00C9]"]],
    ["literal and escaped characters together", { text: "café" }, ['"[caf\\u00e9]"', '"[Caf\\u00C9]']],
    ["only keys", { text: "café", scope: "keys" }, ['"[caf\\u00e9]"']],
    ["only values", { text: "café", scope: "values" }, ['"[Caf\\u00C9]']],
    ["an escaped quote", { text: '"' }, ['a [\\"]quoted', 'quoted[\\"] word']],
    ["quotes around a word", { text: '"quoted" w' }, ['a [\\"quoted\\" w]ord']],
    ["an escaped backslash", { text: "\\" }, ["C:[\\\\]dir"]],
    ["an escaped slash", { text: "/" }, ["dir[\\/]file"]],
    ["a backslash and a slash", { text: "\\dir/" }, ["C:[\\\\dir\\/]file"]],
    ["a line break between words", { text: "one\ntwo" }, ['"[one\\ntwo]\\t']],
    ["a tab", { text: "\t" }, ["two[\\t]tab"]],
    ["a carriage return", { text: "b\r" }, ['ta[b\\r]"']],
    ["backspace and form feed", { text: "\b\f|" }, ['"[\\b\\f|]"']],
    ["a surrogate pair, escaped or not", { text: "\u{1F600}" }, ['"[\\ud83d\\uDE00] and', "and [\u{1F600}]"]],
  ])("finds %s", (_, query, marked) => {
    expect(foundSpans(query)).toEqual(spansOf(...marked));
  });

  it.each([
    ["a letter of an escape", "n"],
    ["the hex digits of an escape", "00e9"],
    ["a short escape's letter after a backslash", "tt"],
    ["a backslash the text does not hold", "\\n"],
  ])("finds nothing in %s", (_, text) => {
    const escapesOnly = String.raw`{"a": "x\ny\u00e9\ttab"}`;
    const finder = new MatchFinder(escapesOnly, { text, caseSensitive: false, scope: "both" }, true);
    while (finder.run(() => false) === "paused");
    expect(finder.count).toBe(0);
  });

  it("takes a body that is not JSON literally", () => {
    const text = String.raw`caf\u00e9 café`;
    const finder = new MatchFinder(text, { text: "é", caseSensitive: false, scope: "both" }, false);
    finder.run(() => false);
    const { offsets, lengths } = finder.spans(0, finder.count);
    expect([Array.from(offsets), Array.from(lengths)]).toEqual([[text.length - 1], [1]]);
  });
});

describe("a body that is not JSON", () => {
  it("matches every occurrence, punctuation included, case-insensitive unless asked", () => {
    const text = 'Error: "Name" missing; name: {x}';
    expect(find(text, { text: "name" }, false).matches).toEqual(['"Name"', " name:"]);
    expect(find(text, { text: "name", caseSensitive: true }, false).matches).toEqual([" name:"]);
    expect(find(text, { text: '" m' }, false).matches).toEqual(['e" mi']);
  });

  it("takes a query with pattern characters literally", () => {
    expect(find("a.b a*b (a) [a]", { text: "(a)" }, false).matches).toEqual([" (a) "]);
    expect(find("x a.b axb", { text: "a.b" }, false).matches).toEqual([" a.b "]);
  });
});

describe("the page's handle on a search", () => {
  it("hands a body of several pieces over whole, and a newer query replaces the running one", async () => {
    const text = "x".repeat(3_000_000) + " edge " + "y".repeat(3_000_000) + " edge";
    // The worker's session, on the page; the queries wait until it has the body whole.
    let ready: () => void = () => {};
    const whole = new Promise<void>((resolve) => (ready = resolve));
    const search = new BodySearch(text, false, (receive) => {
      const session = new SearchSession(
        (answer) =>
          setTimeout(() => {
            if (answer.type === "ready") ready();
            receive(answer);
          }, 0),
        (callback) => setTimeout(callback, 0),
      );
      return { send: (request) => session.receive(request), close: () => {} };
    });
    await whole;
    const heard: Array<[string, SearchProgress]> = [];
    const done = new Promise<void>((resolve, reject) => {
      search.search({ text: "x", caseSensitive: false, scope: "both" }, (p) => heard.push(["x", p]), reject);
      search.search(
        { text: "EDGE", caseSensitive: false, scope: "both" },
        (progress) => {
          heard.push(["edge", progress]);
          if (progress.done) resolve();
        },
        (text) => reject(new Error(text)),
      );
    });
    await done;
    expect(heard.every(([query]) => query === "edge")).toBe(true);
    expect(heard.at(-1)).toEqual(["edge", { count: 2, done: true }]);
    const offsets = Array.from((await search.spans(0, 10)).offsets);
    expect(offsets.map((at) => text.slice(at, at + 4))).toEqual(["edge", "edge"]);
    expect(offsets[1]).toBe(text.length - 4);
    search.dispose();
  });

  it("searches on the page until the worker has the body whole, and in the worker from then on", async () => {
    const toWorker: SearchRequest[] = [];
    let fromWorker: (answer: SearchAnswer) => void = () => {};
    const search = new BodySearch("alpha beta alpha", false, (receive) => {
      fromWorker = receive;
      return { send: (request) => toWorker.push(request), close: () => {} };
    });
    const finished = (text: string) =>
      new Promise<SearchProgress>((resolve, reject) =>
        search.search(
          { text, caseSensitive: false, scope: "both" },
          (progress) => progress.done && resolve(progress),
          reject,
        ),
      );
    const asked = () => toWorker.filter((request) => request.type === "search" || request.type === "spans");

    expect(await finished("ALPHA")).toEqual({ count: 2, done: true });
    const first = await search.spans(0, 10);
    expect([Array.from(first.offsets), Array.from(first.lengths)]).toEqual([
      [0, 11],
      [5, 5],
    ]);
    expect(asked()).toEqual([]);
    expect(toWorker.map((request) => request.type)).toEqual(["kind", "piece"]);

    fromWorker({ type: "ready" });
    const second = finished("beta");
    expect(asked()).toEqual([{ type: "search", id: 2, query: { text: "beta", caseSensitive: false, scope: "both" } }]);
    fromWorker({ type: "progress", id: 2, count: 1, done: true });
    expect(await second).toEqual({ count: 1, done: true });
    const spans = search.spans(0, 10);
    expect(asked().at(-1)).toMatchObject({ type: "spans", id: 2, from: 0, count: 10 });
    const answered = { offsets: Uint32Array.of(6), lengths: Uint32Array.of(4) };
    fromWorker({ type: "spans", id: 2, ask: 2, from: 0, spans: answered });
    expect(await spans).toBe(answered);
    search.dispose();
  });
});
