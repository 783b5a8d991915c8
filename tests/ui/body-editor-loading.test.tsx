// The body editors' module is loaded the first time one is shown: until then the box says it is
// loading, and then the editor comes with the text of that moment. A second editor shown later
// draws at once.

import { afterEach, describe, expect, it } from "vitest";
import { cleanup, screen } from "@testing-library/react";
import { renderBodyEditor } from "./support/bodyEditorHarness";
import { editorText, typeInEditor } from "./support/codeEditor";

afterEach(cleanup);

describe("loading the body editor", () => {
  it("says it is loading, then edits the latest text, and draws at once the next time", async () => {
    const { handed } = renderBodyEditor({ body: '{"a": 1}', bodyType: "json" });
    expect(screen.getByTestId("json-code-editor")).toHaveTextContent("Loading editor…");
    expect(screen.queryByRole("textbox", { name: "JSON body" })).toBeNull();
    await screen.findByRole("textbox", { name: "JSON body" });
    expect(screen.queryByText("Loading editor…")).toBeNull();
    expect(editorText("JSON body")).toBe('{"a": 1}');
    typeInEditor("JSON body", "[]");
    expect(handed.bodies).toEqual(["[]"]);

    cleanup();
    renderBodyEditor({ body: "plain", bodyType: "raw" });
    expect(editorText("Raw body")).toBe("plain");
  });
});
