// Runs a real ostrelan-invoke process with its own temporary XDG_CONFIG_HOME and speaks its
// JSON-lines protocol, so the interface core's SQL and HTTP calls run against the real host.
// `transport` plugs into setInvokeImplementation and speaks the window's own call format, as the
// web view's transport does: each call asks for its large strings apart and reads their pieces.
// `call` talks to the host directly for checks, answers whole.

import { spawn, type ChildProcessWithoutNullStreams } from "node:child_process";
import { existsSync, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { createInterface } from "node:readline";
import { setImmediate as nextTurn } from "node:timers/promises";
import { fileURLToPath } from "node:url";
import { pageCalls } from "../../../ui/core/bridge/invoke";

export interface SentCommand {
  cmd: string;
  args: Record<string, unknown>;
}

/** One entry per event, in the order they happened. */
export type BridgeEvent =
  | { kind: "sent"; cmd: string; args: Record<string, unknown> }
  | { kind: "answered"; cmd: string; ok: boolean; value: unknown };

export interface HostProcess {
  readonly configHome: string;
  /** Every command that went through `transport` and its answer, in order (pieces are not told). */
  readonly events: BridgeEvent[];
  transport(message: string): Promise<unknown>;
  /** One call text posted as the page posts it to the window's bridge; settles with the raw answer. */
  post(message: string): Promise<unknown>;
  /** The next file dialog is answered with these paths, as if the user chose them (null: cancelled). */
  answerFileDialog(paths: readonly string[] | null): Promise<void>;
  /** A command sent straight to the host; rejects with the host's error string. */
  call<T = unknown>(cmd: string, args?: Record<string, unknown>): Promise<T>;
  /** Sent commands of `transport` since the last `clearEvents`. */
  sent(): SentCommand[];
  clearEvents(): void;
  /** Resolves once no call is in flight and none was set off by the last answers. */
  settled(): Promise<void>;
  /** Lets the calls in flight settle, then closes the host's input and waits for it to exit. */
  stop(): Promise<void>;
}

const UI_DIR = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../../../ui");

export function invokeBinary(): string {
  const configured = process.env.OSTRELAN_INVOKE;
  const binary = configured ? path.resolve(configured) : path.resolve(UI_DIR, "../build/ostrelan-invoke");
  if (!existsSync(binary)) {
    throw new Error(`ostrelan-invoke not found at ${binary}; build it or set OSTRELAN_INVOKE`);
  }
  return binary;
}

const PROXY_VARIABLES = ["ALL_PROXY", "all_proxy", "HTTP_PROXY", "http_proxy", "HTTPS_PROXY", "https_proxy"];

/** Starts the host. `configHome` may be given to use a prepared directory (the caller removes it). */
export function startHost(options: { configHome?: string } = {}): HostProcess {
  const ownHome = options.configHome === undefined;
  const configHome = options.configHome ?? mkdtempSync(path.join(tmpdir(), "ostrelan-ui-"));
  const env: NodeJS.ProcessEnv = { ...process.env, XDG_CONFIG_HOME: configHome };
  for (const name of PROXY_VARIABLES) delete env[name];
  // No session bus, so no Secret Service: secret values go to the file beside the database, and
  // a run never touches the keyring of whoever runs the tests.
  env.DBUS_SESSION_BUS_ADDRESS = "unix:path=/nonexistent/ostrelan-test-bus";

  const child: ChildProcessWithoutNullStreams = spawn(invokeBinary(), [], { env, stdio: ["pipe", "pipe", "pipe"] });
  let stderr = "";
  child.stderr.on("data", (chunk: Buffer) => {
    stderr += chunk.toString();
  });

  const pending = new Map<number, { resolve(value: unknown): void; reject(error: Error): void }>();
  let nextId = 1;
  let exited = false;
  // Told each time the last call in flight has been answered.
  let idleWaiters: Array<() => void> = [];
  const noteIfIdle = () => {
    if (pending.size > 0) return;
    const waiters = idleWaiters;
    idleWaiters = [];
    for (const waiter of waiters) waiter();
  };
  const exit = new Promise<void>((resolve) => {
    child.on("exit", () => {
      exited = true;
      for (const waiter of pending.values()) waiter.reject(new Error(`ostrelan-invoke exited: ${stderr}`));
      pending.clear();
      noteIfIdle();
      resolve();
    });
  });

  createInterface({ input: child.stdout }).on("line", (line) => {
    const answer = JSON.parse(line) as { id: number; ok?: unknown; err?: string };
    const waiter = pending.get(answer.id);
    if (!waiter) return;
    pending.delete(answer.id);
    // The web view rejects with an Error whose message is the host's text; do the same.
    if ("err" in answer) waiter.reject(new Error(answer.err));
    else waiter.resolve(answer.ok);
    noteIfIdle();
  });

  async function settled(): Promise<void> {
    do {
      while (pending.size > 0) await new Promise<void>((resolve) => idleWaiters.push(resolve));
      // What an answer sets off (a load's next statement, say) is sent from the promise
      // callbacks, which have all run by the next turn of the event loop.
      await nextTurn();
    } while (pending.size > 0);
  }

  // `message` is the text of a call, a JSON object; its line is the same with the harness's id.
  function post(message: string): Promise<unknown> {
    // Once stop() has closed its input, a view's late load must fail like a call to a host that
    // has gone, not write to the closed stream.
    if (exited || child.stdin.writableEnded) return Promise.reject(new Error("ostrelan-invoke is not running"));
    const id = nextId++;
    return new Promise((resolve, reject) => {
      pending.set(id, { resolve, reject });
      const members = message.slice(1).trimStart();
      child.stdin.write(members.startsWith("}") ? `{"id":${id}}\n` : `{"id":${id},${members}\n`);
    });
  }

  const send = (cmd: string, args: Record<string, unknown>) => post(JSON.stringify({ cmd, args }));
  const bridge = pageCalls(post);
  const events: BridgeEvent[] = [];

  return {
    configHome,
    events,
    async transport(message) {
      const { cmd, args } = JSON.parse(message) as SentCommand;
      events.push({ kind: "sent", cmd, args });
      try {
        const value = await bridge(message);
        events.push({ kind: "answered", cmd, ok: true, value });
        return value;
      } catch (error) {
        events.push({ kind: "answered", cmd, ok: false, value: (error as Error).message });
        throw error;
      }
    },
    post,
    async answerFileDialog(paths) {
      await post(JSON.stringify({ fileDialogAnswer: paths }));
    },
    async call<T>(cmd: string, args: Record<string, unknown> = {}) {
      try {
        return (await send(cmd, args)) as T;
      } catch (error) {
        throw (error as Error).message;
      }
    },
    sent() {
      return events.flatMap((e) => (e.kind === "sent" ? [{ cmd: e.cmd, args: e.args }] : []));
    },
    clearEvents() {
      events.length = 0;
    },
    settled,
    async stop() {
      // A view's load still under way when its test ends would otherwise fail against a closed
      // host and log that failure into the next test's output.
      await settled();
      child.stdin.end();
      const timer = setTimeout(() => child.kill("SIGKILL"), 10_000);
      await exit;
      clearTimeout(timer);
      if (ownHome) rmSync(configHome, { recursive: true, force: true });
    },
  };
}
