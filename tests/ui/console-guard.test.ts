// @vitest-environment node
// The console guard every interface test runs under: an error or warning a test did not declare
// fails it, naming what was logged; one declared through captureConsoleErrors does not.

import { describe, expect, it } from "vitest";
import { failOnUndeclared } from "./support/consoleGuard";
import { captureConsoleErrors } from "./support/core";

describe("the console guard", () => {
  it.each<["error" | "warn"]>([["error"], ["warn"]])("fails on an undeclared console.%s, quoting it", (level) => {
    console[level]("Failed to get requests:", "the host is gone");
    expect(() => failOnUndeclared("The test")).toThrow(
      `The test logged what it did not declare:\nconsole.${level}: Failed to get requests: the host is gone`,
    );
    // The check took the line: the test's own check after it finds nothing.
    expect(() => failOnUndeclared("The test")).not.toThrow();
  });

  it("lets a declared console.error through to the test that expects it", () => {
    const errors = captureConsoleErrors();
    console.error("Failed to save request:", "disk full");
    expect(errors).toHaveBeenCalledWith("Failed to save request:", "disk full");
    errors.mockRestore();
    expect(() => failOnUndeclared("The test")).not.toThrow();
  });
});
