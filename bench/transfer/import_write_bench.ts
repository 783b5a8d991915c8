// How long a whole import takes, from the file's bytes to the project in the database: the
// generated 5,000-request Postman collection (largeCollection.ts) against a baseline of the same
// shape with 50 requests, imported the same way in the same run. The reading (parseImport) and
// the writing (the statements and the one transaction, through the real headless host and its
// SQLite file) are timed apart. Each round imports a new project into the same database.
//
// Run from ui/, with the headless host built:
//   OSTRELAN_INVOKE=../build/ostrelan-invoke npx vite-node ../bench/transfer/import_write_bench.ts [rounds]

import * as core from "../../ui/core";
import { startHost } from "../../tests/ui/support/hostProcess";
import { bigCollection } from "./largeCollection";

interface Round {
  read: number;
  write: number;
}

const median = (values: number[]) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

async function importOnce(file: core.ImportFile): Promise<Round> {
  const started = performance.now();
  await core.transferController.openFiles([file]);
  const read = performance.now() - started;
  const state = core.transferStore.getSnapshot().import;
  if (state.step !== "preview") throw new Error(`no preview: ${JSON.stringify(state).slice(0, 300)}`);
  const writing = performance.now();
  await core.transferController.confirmImport(() => "#336699");
  const write = performance.now() - writing;
  const done = core.transferStore.getSnapshot().import;
  if (done.step !== "done") throw new Error(`not imported: ${JSON.stringify(done).slice(0, 300)}`);
  core.transferController.closeImport();
  return { read, write };
}

async function main() {
  const rounds = Number(process.argv[2] ?? 5);
  const host = startHost();
  core.setInvokeImplementation((message) => host.transport(message));
  try {
    const cases = [
      { label: "50 requests (baseline)", file: bigCollection(5, 10) },
      { label: "5,000 requests", file: bigCollection() },
    ];
    const results = new Map<string, Round[]>();
    await importOnce(cases[0].file); // warm-up: the database's first load and migrations
    // Rounds alternate between the two, so a busy moment of the machine falls on both alike.
    for (let round = 0; round < rounds; round++) {
      for (const { label, file } of cases) {
        const times = results.get(label) ?? [];
        times.push(await importOnce(file));
        results.set(label, times);
      }
    }
    console.log(`medians over ${rounds} rounds; load average ${(await import("node:os")).loadavg()[0].toFixed(1)}`);
    const rows = cases.map(({ label, file }) => {
      const times = results.get(label)!;
      const read = median(times.map((t) => t.read));
      const write = median(times.map((t) => t.write));
      return { label, size: file.bytes.length, read, write, total: median(times.map((t) => t.read + t.write)) };
    });
    for (const row of rows) {
      console.log(
        `${row.label} (${(row.size / 1e6).toFixed(2)} MB): read ${row.read.toFixed(0)} ms, ` +
          `write ${row.write.toFixed(0)} ms, whole import ${row.total.toFixed(0)} ms`,
      );
    }
    const [base, large] = rows;
    console.log(
      `ratio to the baseline: read x${(large.read / base.read).toFixed(1)}, write x${(large.write / base.write).toFixed(1)}, ` +
        `whole x${(large.total / base.total).toFixed(1)}`,
    );
  } finally {
    await host.stop();
  }
}

void main();
