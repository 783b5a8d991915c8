// What the history costs, through the real headless host and its SQLite file, against baselines
// measured in the same run:
// - a small send to a loopback server with its recording against the same send without: the
//   recording starts a turn after the response is handed over, so the send should not wait for it;
// - recording a small send (masking, the entry's batch, and its batch of pruning) against a bare
//   one-row execute;
// - opening History with 1,000 entries (the list query, then the rows grouped by day and
//   searched) against a select of 1,000 rows of a trivial table (projects: uid, name).
// Each case runs `rounds` times (alternating, so a busy moment of the machine falls on all
// alike) after a warm-up; medians are printed.
//
// Run from ui/, with the headless host built:
//   OSTRELAN_INVOKE=../build/ostrelan-invoke npx vite-node ../bench/history/history_bench.ts [rounds]

import { createServer, type Server } from "node:http";
import type { AddressInfo } from "node:net";
import { loadavg } from "node:os";
import * as core from "../../ui/core";
import { recordingOf } from "../../tests/ui/support/history";
import { startHost } from "../../tests/ui/support/hostProcess";

const median = (values: number[]) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

/** The time `run` took, or the time it answers itself (a case that waits first, uncounted). */
async function timed(run: () => Promise<unknown>): Promise<number> {
  const started = performance.now();
  const own = await run();
  return typeof own === "number" ? own : performance.now() - started;
}

function smallSend(projectId: string): core.SendRecording {
  const content: core.RequestContent = {
    method: "POST",
    url: "https://api.example.test/v1/users?page=2",
    headers: [
      { key: "Authorization", value: "Bearer {{token}}", active: true },
      { key: "Accept", value: "application/json", active: true },
    ],
    body_type: "json",
    body: '{"name":"Ann","email":"ann@example.test"}',
  };
  const scopes = [
    { source: "Base", variables: [{ key: "token", value: "tok-1234567890", enabled: true, secret: true }] },
  ];
  return recordingOf(core, projectId, content, scopes);
}

const smallResponse: core.HttpResponse = {
  status: 201,
  status_text: "Created",
  headers: { "content-type": "application/json", "set-cookie": "sid=abcdef123456; Path=/; HttpOnly" },
  body: JSON.stringify({ id: 42, name: "Ann", email: "ann@example.test", created: "2026-12-17T08:00:00Z" }),
  time_ms: 12,
};

async function main() {
  const rounds = Number(process.argv[2] ?? 30);
  const host = startHost();
  let server: Server | undefined;
  core.setInvokeImplementation((message) => host.transport(message));
  try {
    const db = await core.DatabaseService.getInstance();
    const writer = await core.projectController.createNewProject("Writes", "", "");
    const listed = await core.projectController.createNewProject("Listed", "", "");
    const service = await core.HistoryService.getInstance();
    const send = smallSend(writer.uid);
    const outcome = { kind: "response" as const, response: smallResponse };

    // 1,000 entries of one project, a minute apart over a few days, and 1,000 trivial rows.
    const base = Date.now() - 1000 * 60_000;
    for (let i = 0; i < 1000; i++) {
      const built = core.buildEntry(
        { ...send, projectId: listed.uid },
        outcome,
        `e-${i}`,
        new Date(base + i * 60_000).toISOString(),
      );
      await service.write(built, core.DEFAULT_HISTORY_LIMITS);
    }
    await db.batch(
      Array.from({ length: 999 }, (_, i) => ({
        query: "INSERT INTO projects (uid, name) VALUES ($1, $2)",
        values: [`trivial-${i}`, `Project ${i}`],
      })),
    );

    // A small send to a loopback server, as the editor makes it: with the recording (which starts
    // a turn after the response is handed over) and without; the time is to the response.
    server = createServer((_request, response) => {
      response.setHeader("Content-Type", "application/json");
      response.end(smallResponse.body);
    });
    await new Promise<void>((resolve) => server.listen(0, "127.0.0.1", resolve));
    const url = `http://127.0.0.1:${(server.address() as AddressInfo).port}/users`;
    const record = await core.requestController.createRequest(writer.uid, "Users", "GET");
    const sendOnce = (recording?: core.SendRecording) =>
      core.requestController.executeRequest(
        { ...record, url },
        undefined,
        { method: "GET", url, headers: {}, body: null },
        undefined,
        recording,
      );
    const sendRecording = { ...send, call: { method: "GET", url, headers: {}, body: null } };

    const cases: Record<string, () => Promise<unknown>> = {
      "a small send, not recorded (baseline)": () => sendOnce(),
      // The recordings' work waits for the next round's start, as it would for the user's next click.
      "a small send, recorded": async () => {
        await core.historyController.idle();
        const started = performance.now();
        await sendOnce(sendRecording);
        return performance.now() - started;
      },
      "one-row execute (baseline)": () => db.execute("UPDATE projects SET name = name WHERE uid = $1", [writer.uid]),
      "recording a small send (mask, then one call: write + prune)": () => core.historyController.write(send, outcome),
      "masking alone (buildEntry)": async () => core.buildEntry(send, outcome, "x", new Date().toISOString()),
      "select of 1,000 trivial rows (baseline)": () => db.select("SELECT uid, name FROM projects LIMIT 1000"),
      "opening History: list query of 1,000 entries": () => service.list(listed.uid),
      "opening History: query + grouped rows": async () =>
        core.historyGroups(await service.list(listed.uid), "", new Date()),
      "searching the 1,000 (grouped rows for 'post 201')": async () =>
        core.historyGroups(core.historyStore.getSnapshot().entriesByProject[listed.uid] ?? [], "post 201", new Date()),
    };
    await core.historyController.loadProject(listed.uid);
    const times = new Map<string, number[]>(Object.keys(cases).map((label) => [label, []]));
    for (const [label, run] of Object.entries(cases)) for (let i = 0; i < 3; i++) await timed(run); // warm-up
    for (let round = 0; round < rounds; round++) {
      for (const [label, run] of Object.entries(cases)) times.get(label)!.push(await timed(run));
    }
    console.log(`medians over ${rounds} rounds; load average ${loadavg()[0].toFixed(1)}`);
    const med = new Map([...times].map(([label, values]) => [label, median(values)]));
    for (const [label, value] of med) console.log(`${label}: ${value.toFixed(2)} ms`);
    const ratio = (a: string, b: string) => (med.get(a)! / med.get(b)!).toFixed(1);
    console.log(
      `recording / one-row execute: x${ratio("recording a small send (mask, then one call: write + prune)", "one-row execute (baseline)")}`,
    );
    console.log(
      `recording adds to a small send: ${(med.get("a small send, recorded")! - med.get("a small send, not recorded (baseline)")!).toFixed(2)} ms`,
    );
    console.log(
      `opening (query + groups) / 1,000 trivial rows: x${ratio("opening History: query + grouped rows", "select of 1,000 trivial rows (baseline)")}`,
    );
  } finally {
    server?.close();
    await host.stop();
  }
}

void main();
