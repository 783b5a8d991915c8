// The request editor against a project's stored variables: the URL, the Headers rows and the auth
// fields colour `{{name}}` by the project's active scopes (base, then the active environment), and
// the JSON body's border judges the text with them resolved. The tokens and the box themselves are
// covered field by field in variable-input.test.tsx.

import { fireEvent, screen, waitFor, within } from "@testing-library/react";
import { beforeAll, describe, expect, it } from "vitest";
import { newId } from "../../ui/core";
import { addRow, openSection, tableOf } from "./support/editorSections";
import type { HostProcess } from "./support/hostProcess";
import { withScreenHost } from "./support/screenHost";
import { sqlExecute } from "./support/sql";
import { openEditor, savedRequest, typeUrl, urlField } from "./support/workspaceScreen";
import { preloadCodeEditor, typeInEditor } from "./support/codeEditor";

let host: HostProcess;
withScreenHost((started) => ({ host } = started));
// The body editors draw in their first render once their module is in.
beforeAll(preloadCodeEditor);

const rows = (pairs: Record<string, string>) =>
  JSON.stringify(Object.entries(pairs).map(([key, value]) => ({ key, value, enabled: true, secret: false })));

/** A saved request in a project whose base has host and n, and whose active Staging has n again. */
async function editorWithVariables(fields: Parameters<typeof savedRequest>[1]) {
  const saved = await savedRequest(host, fields);
  const staging = newId();
  await sqlExecute(host, "INSERT INTO environments (id, project_id, name, variables) VALUES ($1, $2, $3, $4)", [
    staging,
    saved.project.uid,
    "Staging",
    rows({ n: "5" }),
  ]);
  await sqlExecute(
    host,
    "INSERT INTO project_variables (project_id, variables, active_environment_id) VALUES ($1, $2, $3)",
    [saved.project.uid, rows({ host: "http://api.test", n: "not a number" }), staging],
  );
  await openEditor(saved);
}

/** The tokens drawn over a field, as [name, known or unknown, source]. */
const tokensOf = (field: HTMLElement) =>
  [...(field.parentElement?.querySelectorAll<HTMLElement>("[data-variable]") ?? [])].map((span) => [
    span.dataset.name,
    span.dataset.variable,
    span.dataset.source ?? null,
  ]);

describe("the editor's fields against the project's variables", () => {
  it("colours the URL by the active scopes, from the saved text and as it is typed", async () => {
    await editorWithVariables({ url: "{{host}}/items/{{n}}" });
    await waitFor(() =>
      expect(tokensOf(urlField())).toEqual([
        ["host", "known", "Base"],
        ["n", "known", "Staging"],
      ]),
    );
    typeUrl("{{host}}/{{missing}}");
    expect(tokensOf(urlField())).toEqual([
      ["host", "known", "Base"],
      ["missing", "unknown", null],
    ]);
  });

  it("colours header rows and the plain auth fields", async () => {
    await editorWithVariables({});
    await waitFor(() => expect(screen.getByRole("tab", { name: /^Headers/ })).toBeInTheDocument());
    openSection(/^Headers/);
    addRow("Headers", "X-{{missing}}", "{{host}}");
    const table = within(tableOf("Headers"));
    await waitFor(() =>
      expect(tokensOf(table.getByRole("textbox", { name: "Value 1" }))).toEqual([["host", "known", "Base"]]),
    );
    expect(tokensOf(table.getByRole("textbox", { name: "Key 1" }))).toEqual([["missing", "unknown", null]]);

    openSection("Authorization");
    fireEvent.click(screen.getByRole("combobox", { name: "Auth type" }));
    fireEvent.click(screen.getByRole("option", { name: "Basic Auth" }));
    const username = screen.getByRole("textbox", { name: "Username" });
    fireEvent.change(username, { target: { value: "{{n}}" } });
    expect(tokensOf(username)).toEqual([["n", "known", "Staging"]]);
  });

  it("judges the JSON body with the environment's value winning", async () => {
    await editorWithVariables({ url: "{{n}}", body: "{}", bodyType: "json" });
    await waitFor(() => screen.getByRole("textbox", { name: "JSON body" }));
    const border = () => screen.getByTestId("json-code-editor");
    // Once the variables are read; Staging's n (5) wins over the base's "not a number".
    await waitFor(() => expect(tokensOf(urlField())).toEqual([["n", "known", "Staging"]]));
    typeInEditor("JSON body", '{"n": {{n}}}');
    expect(border()).not.toHaveClass("border-red-500");
    typeInEditor("JSON body", '{"n": {{missing}}}');
    expect(border()).toHaveClass("border-red-500");
  });
});
