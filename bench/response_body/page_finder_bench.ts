// The page's finder (MatchFinder, what the search worker runs) over the same text and queries as
// response_search_bench, so the host's figures stand beside the page's in one table. Node reads
// the file as the page would hold it (a UTF-16 string); reading it is not timed.
//
// Run from ui/:
//   npx vite-node ../bench/response_body/page_finder_bench.ts /tmp/bodies/orders-100000000.json [rounds]

import { readFileSync } from "node:fs";
import { MatchFinder } from "../../ui/core/responses/search/MatchFinder";
import type { SearchQuery } from "../../ui/core/responses/search/searchQuery";

const [file, roundsArgument] = process.argv.slice(2);
const rounds = Number(roundsArgument ?? 5);
const text = readFileSync(file, "utf8");
const median = (values: number[]) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// The order number of the last record, lower-cased as a user might type it: one match, at the end.
const field = '"number":"';
const numberAt = text.lastIndexOf(field) + field.length;
const order = text.slice(numberAt, text.indexOf('"', numberAt)).toLowerCase();

const cases: Array<[string, SearchQuery]> = [
  ["an order number near the end, lower case", { text: order, caseSensitive: false, scope: "both" }],
  ["a city, ASCII, ignoring case", { text: "osaka", caseSensitive: false, scope: "both" }],
  ["a city, ASCII, case kept, values only", { text: "Osaka", caseSensitive: true, scope: "values" }],
  ["a city, non-ASCII, ignoring case", { text: "KRAKÓW", caseSensitive: false, scope: "both" }],
  ["a city, non-ASCII, case kept", { text: "Zürich", caseSensitive: true, scope: "both" }],
  ["a key in every record, keys only", { text: "city", caseSensitive: false, scope: "keys" }],
];

function search(query: SearchQuery): number {
  const finder = new MatchFinder(text, query, true);
  while (finder.run(() => false) === "paused");
  return finder.count;
}

console.log(`${text.length} UTF-16 units, ${rounds} rounds, medians`);
for (const [label, query] of cases) {
  let count = search(query);
  const times: number[] = [];
  for (let round = 0; round < rounds; round++) {
    const start = performance.now();
    count = search(query);
    times.push(performance.now() - start);
  }
  console.log(`${label.padEnd(45)} ${String(count).padStart(10)} ${median(times).toFixed(1).padStart(9)} ms`);
}
