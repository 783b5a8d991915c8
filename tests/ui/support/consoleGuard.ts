// Every interface test file runs with this: a console.error or console.warn that a test did not
// declare fails that test, so the output of a run is its results and nothing else. A test that
// expects such lines declares them with captureConsoleErrors() (./core.ts) or a spy of its own
// with a mock implementation; a spy takes the lines before they reach the guard. Lines logged
// outside any test, while a file is set up or torn down, fail the file.

import { format } from "node:util";
import { afterAll, afterEach } from "vitest";

const undeclared: string[] = [];

function guard(level: "error" | "warn") {
  return (...args: unknown[]) => {
    undeclared.push(`console.${level}: ${format(...args)}`);
  };
}

console.error = guard("error");
console.warn = guard("warn");

/** Throws, naming `where` and the lines, when anything undeclared was logged since the last check. */
export function failOnUndeclared(where: string): void {
  if (undeclared.length === 0) return;
  const lines = undeclared.splice(0);
  throw new Error(`${where} logged what it did not declare:\n${lines.join("\n")}`);
}

// Registered before any of the test file's own hooks, so these run after them: what a file's
// teardown logs (a view's load cut short, say) is charged to the test or the file it ran in.
afterEach(() => failOnUndeclared("The test"));
afterAll(() => failOnUndeclared("The file's set-up or tear-down"));
