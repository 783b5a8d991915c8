// The Authorization section in the real editor: the type picker, the fields of each type with
// secrets masked behind a show toggle, values kept while switching types, and what each type
// puts on a request that reaches a loopback server, without touching the Headers rows.

import { fireEvent, screen, waitFor, within } from "@testing-library/react";
import { describe, expect, it } from "vitest";
import { withEchoServer, type EchoServer } from "./support/echoServer";
import { chooseIn, openSection, tabNames, typeInField } from "./support/editorSections";
import type { HostProcess } from "./support/hostProcess";
import { withScreenHost } from "./support/screenHost";
import { openEditor, savedRequest, sendButton } from "./support/workspaceScreen";

let host: HostProcess;
let echo: EchoServer;

withScreenHost((started) => ({ host } = started));
withEchoServer((server) => (echo = server));

async function authSection(url = "http://api.test/") {
  await openEditor(await savedRequest(host, { url }));
  openSection("Authorization");
}

const typePicker = () => screen.getByRole("combobox", { name: "Auth type" });

describe("the type picker", () => {
  it("keeps No Auth for a request stored without auth, and lists Inherit first among the types", async () => {
    await authSection();
    expect(typePicker()).toHaveTextContent("No Auth");
    expect(screen.getByText("No authorization is sent, whatever the folders above set.")).toBeInTheDocument();
    fireEvent.click(typePicker());
    expect(
      within(screen.getByRole("listbox"))
        .getAllByRole("option")
        .map((o) => o.textContent),
    ).toEqual(["Inherit", "No Auth", "Bearer Token", "Basic Auth", "API Key"]);
  });

  it.each([
    ["Bearer Token", ["Token"]],
    ["Basic Auth", ["Username", "Password"]],
    ["API Key", ["Key", "Value"]],
  ])("%s shows its fields", async (type, fields) => {
    await authSection();
    chooseIn("Auth type", type);
    expect(typePicker()).toHaveTextContent(type);
    for (const field of fields) expect(screen.getByLabelText(field)).toHaveValue("");
  });

  it("brings back what was typed for a type after switching away and back", async () => {
    await authSection();
    chooseIn("Auth type", "Basic Auth");
    typeInField("Username", "ada");
    typeInField("Password", "pw");
    chooseIn("Auth type", "Bearer Token");
    expect(screen.getByLabelText("Token")).toHaveValue("");
    chooseIn("Auth type", "Basic Auth");
    expect(screen.getByLabelText("Username")).toHaveValue("ada");
    expect(screen.getByLabelText("Password")).toHaveValue("pw");
  });
});

describe("secrets", () => {
  it.each([
    ["Bearer Token", "Token", "token"],
    ["Basic Auth", "Password", "password"],
    ["API Key", "Value", "value"],
  ])("%s: the %s is masked until shown, and hidden again by the same button", async (type, field, name) => {
    await authSection();
    chooseIn("Auth type", type);
    typeInField(field, "s3cr3t");
    expect(screen.getByLabelText(field)).toHaveAttribute("type", "password");
    fireEvent.click(screen.getByRole("button", { name: `Show ${name}` }));
    expect(screen.getByLabelText(field)).toHaveAttribute("type", "text");
    expect(screen.getByLabelText(field)).toHaveValue("s3cr3t");
    fireEvent.click(screen.getByRole("button", { name: `Hide ${name}` }));
    expect(screen.getByLabelText(field)).toHaveAttribute("type", "password");
  });

  it("leaves the username and the key name readable", async () => {
    await authSection();
    chooseIn("Auth type", "Basic Auth");
    expect(screen.getByLabelText("Username")).toHaveAttribute("type", "text");
    chooseIn("Auth type", "API Key");
    expect(screen.getByLabelText("Key")).toHaveAttribute("type", "text");
  });

  it("a secret shown is masked again after switching type and back", async () => {
    await authSection();
    chooseIn("Auth type", "Bearer Token");
    fireEvent.click(screen.getByRole("button", { name: "Show token" }));
    chooseIn("Auth type", "API Key");
    chooseIn("Auth type", "Bearer Token");
    expect(screen.getByLabelText("Token")).toHaveAttribute("type", "password");
  });
});

describe("what a send carries", () => {
  const basic = (text: string) => `Basic ${Buffer.from(text).toString("base64")}`;

  it.each([
    [
      "a bearer token as its header",
      "Bearer Token",
      [["Token", "tok.en"]],
      "",
      { authorization: "Bearer tok.en" },
      "/things",
    ],
    [
      "basic credentials encoded as UTF-8",
      "Basic Auth",
      [
        ["Username", "ada"],
        ["Password", "p:é"],
      ],
      "",
      { authorization: basic("ada:p:é") },
      "/things",
    ],
    [
      "an API key in a header",
      "API Key",
      [
        ["Key", "X-Api-Key"],
        ["Value", "k 1"],
      ],
      "Header",
      { "x-api-key": "k 1" },
      "/things",
    ],
    [
      "an API key in the query, encoded",
      "API Key",
      [
        ["Key", "api_key"],
        ["Value", "k 1&2"],
      ],
      "Query Params",
      {},
      "/things?api_key=k+1%262",
    ],
  ])("%s", async (_case, type, fields, placement, headers, path) => {
    await authSection(`${echo.url}/things`);
    chooseIn("Auth type", type);
    for (const [field, value] of fields) typeInField(field, value);
    if (placement) chooseIn("Add to", placement);
    fireEvent.click(sendButton());
    await waitFor(() => expect(echo.received).toHaveLength(1));
    expect(echo.received[0].url).toBe(path);
    expect(echo.received[0].headers).toMatchObject(headers);
    if (!("authorization" in headers)) expect(echo.received[0].headers.authorization).toBeUndefined();
    await waitFor(() => expect(sendButton()).toHaveTextContent(/^Send$/));
    // The auth is laid on the call only: no Headers row and no Params row appear for it.
    expect(tabNames()).toEqual(["Body", "Params", "Authorization", "Headers", "Settings"]);
  });
});
