// How long an import takes to read a large file: a generated Postman collection of 5,000
// requests in 500 folders (each request with headers, a query, a JSON body, a test script and,
// one in ten, its own bearer auth), and the two largest descriptions of the shared corpus
// (Box's 1.8 MB OpenAPI JSON, Twilio's 1.5 MB YAML). Also the way back: the 5,000 requests
// written as Ostrelan's own file and as Postman's.
//
// Run from the checkout (bundled with the esbuild the interface already installs):
//   ui/node_modules/.bin/esbuild bench/transfer/import_bench.ts --bundle --platform=node \
//     --outfile=/tmp/import_bench.js --log-level=warning && node /tmp/import_bench.js [rounds]
// Each case runs 3 rounds of warm-up, then the given number (10 by default); the median and the
// slowest round are printed, with the first (cold) round apart.

import { existsSync, readFileSync } from "node:fs";
import path from "node:path";
import { exportOstrelan, exportPostman, parseImport, type ImportFile } from "../../ui/core";

const FOLDERS = 500;
const PER_FOLDER = 10;

function bigCollection(): ImportFile {
  const item = Array.from({ length: FOLDERS }, (_, f) => ({
    name: `Folder ${f}`,
    item: Array.from({ length: PER_FOLDER }, (_, r) => ({
      name: `Request ${f}-${r}`,
      event: [{ listen: "test", script: { exec: ["pm.test('ok', () => pm.response.to.have.status(200));"] } }],
      request: {
        method: r % 2 === 0 ? "GET" : "POST",
        header: [
          { key: "Accept", value: "application/json" },
          { key: "X-Request", value: `{{requestId}}-${r}`, disabled: r % 3 === 0 },
        ],
        url: {
          raw: `{{baseUrl}}/folders/${f}/items/:itemId?page=${r}&sort=name`,
          host: ["{{baseUrl}}"],
          path: ["folders", String(f), "items", ":itemId"],
          query: [
            { key: "page", value: String(r) },
            { key: "sort", value: "name" },
            { key: "debug", value: "1", disabled: true },
          ],
          variable: [{ key: "itemId", value: String(r) }],
        },
        body: {
          mode: "raw",
          raw: JSON.stringify({ folder: f, request: r, tags: ["a", "b"], note: "x".repeat(200) }),
          options: { raw: { language: "json" } },
        },
        ...(r % 10 === 0 ? { auth: { type: "bearer", bearer: [{ key: "token", value: "{{token}}" }] } } : {}),
      },
    })),
  }));
  const collection = {
    info: { name: "Large", schema: "https://schema.getpostman.com/json/collection/v2.1.0/collection.json" },
    item,
    variable: [{ key: "baseUrl", value: "https://api.test" }],
  };
  return { name: "large.postman_collection.json", bytes: new TextEncoder().encode(JSON.stringify(collection)) };
}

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

const corpus = path.resolve(process.cwd(), "../shared/corpora/import/openapi");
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
