// What searching a 100 MB JSON response costs, in the code the search worker runs (the session,
// its slices and its turns of the event loop, without the worker's message passing), against a
// plain indexOf loop over the same text in the same run:
// - the first match shown, and the full count, for a rare word near the end, a common one in
//   every record (case-insensitive, both keys and values), and the same word in keys only;
// - queries with characters a JSON string may hold escaped (é written \u00e9), which search
//   through the escapes: a rare word near the end, and one that starts with such a character;
// - handing the body to the worker: a structured clone of the text, which is what postMessage
//   costs once per body on the page's thread (BodySearch hands it over in 2 Mi-character pieces,
//   a task each, so the longest hold of the window is one piece's clone; both are printed).
// Each case runs `rounds` times (5 by default) after a warm-up; medians are printed.
//
// Run from ui/:
//   npx vite-node ../bench/render/search_bench.ts [rounds]

import { loadavg } from "node:os";
import { SearchSession, type SearchAnswer } from "../../ui/core/responses/search/searchSession";
import type { SearchQuery } from "../../ui/core/responses/search/searchQuery";

const rounds = Number(process.argv[2] ?? 5);
const median = (values: number[]) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

function bigBody(): string {
  const records: string[] = [];
  let size = 0;
  for (let id = 0; size < 100_000_000; id++) {
    const record = JSON.stringify({
      id,
      name: `Item number ${id}`,
      tags: ["alpha", "beta"],
      price: id * 1.5,
      active: id % 2 === 0,
      description: `Lorem ipsum dolor sit amet, item ${id}`,
    });
    records.push(record);
    size += record.length + 1;
  }
  records.splice(records.length - 10, 0, JSON.stringify({ note: "the needle is here" }));
  records.splice(records.length - 5, 0, String.raw`{"note": "caf\u00e9 cr\u00e8me"}`);
  return `{"items":[${records.join(",")}]}`;
}

/** Time to the first reported match and to the end, through the session as the worker runs it. */
function searched(text: string, query: SearchQuery): Promise<{ first: number; all: number; count: number }> {
  return new Promise((resolve) => {
    let first = -1;
    const started = performance.now();
    const session = new SearchSession(
      (answer: SearchAnswer) => {
        if (answer.type !== "progress") return;
        if (first < 0 && answer.count > 0) first = performance.now() - started;
        if (answer.done) resolve({ first, all: performance.now() - started, count: answer.count });
      },
      (callback) => setTimeout(callback, 0),
    );
    session.receive({ type: "kind", isJson: true });
    session.receive({ type: "piece", text, last: true });
    session.receive({ type: "search", id: 1, query });
  });
}

/** A plain indexOf loop; case-insensitive over a lower-cased copy, whose making is counted. */
function indexOfSearch(text: string, word: string, caseSensitive: boolean) {
  const started = performance.now();
  const hay = caseSensitive ? text : text.toLowerCase();
  const wanted = caseSensitive ? word : word.toLowerCase();
  let first = -1;
  let count = 0;
  for (let at = hay.indexOf(wanted); at >= 0; at = hay.indexOf(wanted, at + wanted.length)) {
    if (count++ === 0) first = performance.now() - started;
  }
  return { first, all: performance.now() - started, count };
}

async function main() {
  const text = bigBody();
  console.log(`body: ${(text.length / 1e6).toFixed(1)} million characters; load ${loadavg()[0].toFixed(2)}`);
  const cases: Array<[string, SearchQuery, string]> = [
    ["rare word near the end", { text: "needle", caseSensitive: true, scope: "both" }, "needle"],
    ["rare word, case-insensitive", { text: "NEEDLE", caseSensitive: false, scope: "both" }, "NEEDLE"],
    ["common word, case-insensitive", { text: "ITEM", caseSensitive: false, scope: "both" }, "ITEM"],
    ["common word, keys only", { text: "name", caseSensitive: true, scope: "keys" }, '"name"'],
    ["rare word through an escape", { text: "crème", caseSensitive: false, scope: "both" }, "cr\\u00e8me"],
    ["an escaped character first", { text: "ème", caseSensitive: false, scope: "both" }, "\\u00e8me"],
  ];
  for (const [label, query, word] of cases) {
    await searched(text, query);
    indexOfSearch(text, word, query.caseSensitive);
    const ours: Array<{ first: number; all: number; count: number }> = [];
    const plain: Array<{ first: number; all: number; count: number }> = [];
    for (let k = 0; k < rounds; k++) {
      ours.push(await searched(text, query));
      plain.push(indexOfSearch(text, word, query.caseSensitive));
    }
    const row = (name: string, runs: Array<{ first: number; all: number; count: number }>) =>
      `  ${name.padEnd(30)} first ${median(runs.map((r) => r.first)).toFixed(1)} ms, all ${median(runs.map((r) => r.all)).toFixed(1)} ms, ${runs[0].count.toLocaleString("en-US")} matches`;
    console.log(`${label}:`);
    console.log(row("search (worker code)", ours));
    console.log(row(`indexOf ${word}${query.caseSensitive ? "" : " (lower-cased)"}`, plain));
  }
  const clones: number[] = [];
  for (let k = 0; k < rounds; k++) {
    const started = performance.now();
    structuredClone(text);
    clones.push(performance.now() - started);
  }
  const pieces: number[] = [];
  for (let from = 0; from < text.length; from += 2 * 1024 * 1024) {
    const piece = text.slice(from, from + 2 * 1024 * 1024);
    const started = performance.now();
    structuredClone(piece);
    pieces.push(performance.now() - started);
  }
  console.log(`handing the body to the worker (structured clone): ${median(clones).toFixed(1)} ms in all`);
  console.log(`  in pieces: the longest ${Math.max(...pieces).toFixed(1)} ms, median ${median(pieces).toFixed(1)} ms`);
}

void main();
