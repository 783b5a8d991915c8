// The page's own scan of a JSON body into tree lines (JsonLineScanner, run to the end without
// pausing), on the body tree_build_bench writes out: what the host's tree is measured against.
// Each round scans the same text again; the median is printed.
//
// Run from ui/:
//   ../build/bench/tree_build_bench 100 5 /tmp/orders.json
//   npx vite-node ../bench/response_body/page_scan_bench.ts /tmp/orders.json [rounds]

import { readFileSync } from "node:fs";
import { loadavg } from "node:os";
import { JsonLineScanner } from "../../ui/screens/response/lines/JsonLineScanner";

const file = process.argv[2];
const rounds = Number(process.argv[3] ?? 5);
const text = new TextDecoder().decode(readFileSync(file));
const times: number[] = [];
let lines = 0;
for (let round = 0; round < rounds; round++) {
  const start = performance.now();
  const scanner = new JsonLineScanner(text);
  if (scanner.run(() => false) !== "done") throw new Error(`${file} is not JSON`);
  lines = scanner.lines().count;
  times.push(performance.now() - start);
}
const median = [...times].sort((a, b) => a - b)[Math.floor(times.length / 2)];
console.log(`${text.length} UTF-16 units, ${lines} lines; load ${loadavg()[0].toFixed(2)}`);
console.log(`scan ms: ${times.map((t) => t.toFixed(0)).join(" ")}; median ${median.toFixed(0)} ms`);
