// How long an import takes to read a large file: a generated Postman collection of 5,000
// requests in 500 folders (each request with headers, a query, a JSON body, a test script and,
// one in ten, its own bearer auth), and the two largest descriptions of the shared corpus
// (Box's 1.8 MB OpenAPI JSON, Twilio's 1.5 MB YAML). Also the way back: the 5,000 requests
// written as Ostrelan's own file and as Postman's.
//
// Run from ui/ (through vite-node, which builds the interface's modules as the app's build does):
//   npx vite-node ../bench/transfer/import_bench.ts [rounds]
// Each case runs 3 rounds of warm-up, then the given number (10 by default); the median and the
// slowest round are printed, with the first (cold) round apart.

import { existsSync, readFileSync } from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { exportOstrelan, exportPostman, parseImport, type ImportFile } from "../../ui/core";
import { FOLDERS, PER_FOLDER, bigCollection } from "./largeCollection";

function measure(label: string, rounds: number, run: () => void): void {
  const cold = performance.now();
  run();
  const coldMs = performance.now() - cold;
  for (let k = 0; k < 2; k++) run();
  const times: number[] = [];
  for (let k = 0; k < rounds; k++) {
    const start = performance.now();
    run();
    times.push(performance.now() - start);
  }
  times.sort((a, b) => a - b);
  const median = times[Math.floor(times.length / 2)];
  console.log(
    `${label}: median ${median.toFixed(1)} ms, slowest ${times[times.length - 1].toFixed(1)} ms, first (cold) ${coldMs.toFixed(1)} ms`,
  );
}

const rounds = Number(process.argv[2] ?? 10);
const large = bigCollection();
console.log(`generated collection: ${FOLDERS * PER_FOLDER} requests, ${(large.bytes.length / 1e6).toFixed(1)} MB`);
measure("parseImport, 5,000-request Postman collection", rounds, () => parseImport([large]));

const doc = parseImport([large]).projects[0];
measure("exportOstrelan, the same project", rounds, () => exportOstrelan(doc));
measure("exportPostman, the same project", rounds, () => exportPostman(doc));
const own: ImportFile = { name: "large.ostrelan.json", bytes: new TextEncoder().encode(exportOstrelan(doc)) };
measure("parseImport, the same project as Ostrelan's file", rounds, () => parseImport([own]));

const corpus = fileURLToPath(new URL("../../../shared/corpora/import/openapi", import.meta.url));
for (const file of ["box.openapi.json", "twilio-api-v2010.openapi.yaml"]) {
  const full = path.join(corpus, file);
  if (!existsSync(full)) {
    console.log(`${file}: not found under ${corpus} (run from the checkout)`);
    continue;
  }
  const bytes = readFileSync(full);
  measure(`parseImport, ${file} (${(bytes.length / 1e6).toFixed(1)} MB)`, rounds, () =>
    parseImport([{ name: file, bytes }]),
  );
}
