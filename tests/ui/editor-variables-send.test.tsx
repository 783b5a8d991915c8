// Sending with variables from the request editor, against the real host and a loopback server:
// the base URL and token resolve from the project's tables, the active environment decides the
// server, an unknown name is asked about before anything is sent, and a cycle sends nothing.

import { act, fireEvent, screen, waitFor, within } from "@testing-library/react";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { environmentController, environmentStore } from "../../ui/core";
import { startHeldServer, type HeldServer } from "./support/heldServer";
import type { HostProcess } from "./support/hostProcess";
import { withScreenHost } from "./support/screenHost";
import { sqlExecute } from "./support/sql";
import type { Toast } from "./support/core";
import { openEditor, savedRequest, sendButton, typeUrl, type SavedRequest } from "./support/workspaceScreen";

let host: HostProcess;
let toasts: Toast[];
let local: HeldServer;
let staging: HeldServer;

withScreenHost((started) => ({ host, toasts } = started));
beforeAll(async () => {
  [local, staging] = await Promise.all([startHeldServer(), startHeldServer()]);
});
afterAll(async () => {
  await Promise.all([local.close(), staging.close()]);
});

const sends = () => host.sent().filter((c) => c.cmd === "make_http_request");
const row = (key: string, value: string) => ({ key, value, enabled: true, secret: false });

/** A project with base variables and two environments, "Local" active; its request opened. */
async function projectWithEnvironments(): Promise<SavedRequest> {
  const saved = await savedRequest(host, { url: "{{host}}/items/{{id}}" });
  const projectId = saved.project.uid;
  await sqlExecute(host, "INSERT INTO environments (id, project_id, name, variables) VALUES ($1, $2, $3, $4)", [
    `${projectId}-local`,
    projectId,
    "Local",
    JSON.stringify([row("host", local.url), row("token", "local-{{id}}")]),
  ]);
  await sqlExecute(host, "INSERT INTO environments (id, project_id, name, variables) VALUES ($1, $2, $3, $4)", [
    `${projectId}-staging`,
    projectId,
    "Staging",
    JSON.stringify([row("host", staging.url), row("token", "staging-{{id}}")]),
  ]);
  await sqlExecute(
    host,
    "INSERT INTO project_variables (project_id, variables, active_environment_id) VALUES ($1, $2, $3)",
    [projectId, JSON.stringify([row("id", "7"), row("host", "http://base.invalid")]), `${projectId}-local`],
  );
  await sqlExecute(host, "INSERT INTO request_headers (id, request_id, key, value) VALUES ($1, $2, $3, $4)", [
    `${saved.id}-h`,
    saved.id,
    "Authorization",
    "Bearer {{token}}",
  ]);
  await openEditor(saved);
  await waitFor(() =>
    expect(environmentStore.getSnapshot().variablesByProject[projectId]?.activeEnvironmentId).toBe(
      `${projectId}-local`,
    ),
  );
  host.clearEvents();
  return saved;
}

async function sendAndAnswer(server: HeldServer) {
  fireEvent.click(sendButton());
  const held = await server.nextRequest();
  held.answer(200, "{}");
  await waitFor(() => expect(sendButton()).toHaveTextContent(/^Send$/));
  return held;
}

describe("variables in a send", () => {
  it("resolve from the active environment over the base, and switching it sends to the other server", async () => {
    const saved = await projectWithEnvironments();
    const first = await sendAndAnswer(local);
    expect(first.url).toBe("/items/7");
    expect(sends()[0].args).toMatchObject({
      url: `${local.url}/items/7`,
      headers: { Authorization: "Bearer local-7" },
    });

    await act(() => environmentController.setActiveEnvironment(saved.project.uid, `${saved.project.uid}-staging`));
    await sendAndAnswer(staging);
    expect(sends()[1].args).toMatchObject({
      url: `${staging.url}/items/7`,
      headers: { Authorization: "Bearer staging-7" },
    });
    // The editor still shows what was typed, not the values.
    expect(screen.getByRole("textbox", { name: "Request URL" })).toHaveValue("{{host}}/items/{{id}}");
    expect(toasts).toEqual([]);
  });

  it("an unknown name is asked about: Cancel sends nothing, Send anyway sends it as typed", async () => {
    await projectWithEnvironments();
    typeUrl(`{{host}}/{{missing}}/{{other}}/{{missing}}`);
    await act(async () => {
      fireEvent.click(sendButton());
    });
    const dialog = screen.getByRole("dialog", { name: "Send with unresolved variables?" });
    expect(within(dialog).getByTestId("unresolved-variables")).toHaveTextContent(
      "2 unresolved variables: missing, other",
    );
    fireEvent.click(within(dialog).getByRole("button", { name: "Cancel" }));
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(sends()).toEqual([]);

    await act(async () => {
      fireEvent.click(sendButton());
    });
    fireEvent.click(screen.getByRole("button", { name: "Send anyway" }));
    const held = await local.nextRequest();
    expect(held.url).toBe("/%7B%7Bmissing%7D%7D/%7B%7Bother%7D%7D/%7B%7Bmissing%7D%7D");
    held.answer(200, "{}");
    await waitFor(() => expect(sendButton()).toHaveTextContent(/^Send$/));
    expect(sends()).toHaveLength(1);
  });

  it("a known but empty value is sent without a question", async () => {
    const saved = await projectWithEnvironments();
    await act(() =>
      environmentController.saveVariables(saved.project.uid, null, [row("id", ""), row("host", "unused")]),
    );
    await sendAndAnswer(local);
    expect(sends()[0].args.url).toBe(`${local.url}/items/`);
    expect(screen.queryByRole("dialog")).toBeNull();
  });

  it("a cycle sends nothing and says which variables", async () => {
    const saved = await projectWithEnvironments();
    await act(() =>
      environmentController.saveVariables(saved.project.uid, null, [row("id", "{{loop}}"), row("loop", "{{id}}")]),
    );
    await act(async () => {
      fireEvent.click(sendButton());
    });
    expect(toasts).toEqual([
      { kind: "error", text: "Variables could not be resolved", detail: "variable cycle: id → loop → id" },
    ]);
    expect(sends()).toEqual([]);
    expect(local.waiting).toEqual([]);
  });
});
