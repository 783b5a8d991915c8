// The JSONPath filter under a JSON response: the result as a tree, the whole body for an empty
// field, a failing path said in words under the field while the whole body stays shown, and the
// filter kept per request in the database and shown again when the response is shown again; a
// filter that takes a while says "Filtering…" until its result or its error comes.

import { act, cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import {
  BodyFilter,
  FilterSession,
  requestController,
  type FilterAnswer,
  type OpenFilterChannel,
  type RequestRecord,
} from "../../ui/core";
import { ResponseBodyView, ResponsePanel } from "../../ui/screens/response";
import { FilterField } from "../../ui/screens/response/filter/FilterField";
import { useResponseFilter } from "../../ui/screens/response/filter/useResponseFilter";
import type { HostProcess } from "./support/hostProcess";
import { withScreenHost } from "./support/screenHost";
import { sqlExecute, sqlSelect } from "./support/sql";
import { savedRequest } from "./support/workspaceScreen";

let host: HostProcess;
withScreenHost((started) => ({ host } = started));
afterEach(cleanup);

const body = JSON.stringify({
  items: [
    { name: "cheap", price: 5 },
    { name: "dear", price: 20 },
  ],
});
const wholeRows = [
  "{",
  '"items": [',
  "{",
  '"name": "cheap",',
  '"price": 5',
  "},",
  "{",
  '"name": "dear",',
  '"price": 20',
  "}",
  "]",
  "}",
];

const shownRows = () => Array.from(document.querySelectorAll("[data-tree-line]"), (row) => row.textContent);
const filterField = () => screen.getByRole("textbox", { name: "Filter (JSONPath)" });
const typeFilter = (path: string) => fireEvent.change(filterField(), { target: { value: path } });

function showBody(text: string) {
  render(
    <div style={{ position: "relative", height: 600 }}>
      <ResponseBodyView data={text} />
    </div>,
  );
}

describe("filtering a JSON body", () => {
  it("shows the values the path selects as an array tree, and the whole body again once the field is empty", async () => {
    showBody(body);
    await waitFor(() => expect(shownRows()).toEqual(wholeRows));
    typeFilter("$.items[?(@.price>10)]");
    await waitFor(() => expect(shownRows()).toEqual(["[", "{", '"name": "dear",', '"price": 20', "}", "]"]));
    typeFilter("$..name");
    await waitFor(() => expect(shownRows()).toEqual(["[", '"cheap",', '"dear"', "]"]));
    typeFilter("");
    await waitFor(() => expect(shownRows()).toEqual(wholeRows));
    expect(screen.queryByRole("alert")).toBeNull();
  });

  it.each([
    ["items", "A JSONPath starts with $"],
    ["$.items[?(@.price>", "A ( is opened and not closed with )"],
    ["$.items]", "The ] at character 8 closes nothing that is open"],
    ["$['items", "The quote ' is not closed"],
    ["$.items[?(@.price>10 && )]", "The filter could not be read or run: Expected expression after &&"],
  ])("says what is wrong with %s under the field and keeps the whole body shown", async (path, words) => {
    showBody(body);
    typeFilter(path);
    const alert = await screen.findByRole("alert");
    expect(alert.textContent).toContain(words);
    expect(filterField()).toHaveAttribute("aria-invalid", "true");
    expect(shownRows()).toEqual(wholeRows);
  });

  it("runs over a body handed to the filter in several pieces, the latest path answered", async () => {
    const large = JSON.stringify({ pad: "x".repeat(5_000_000), items: [1, 2, 3] });
    const filter = new BodyFilter(large);
    const superseded = filter.run("$.items[0]");
    expect(await filter.run("$.items[1:]")).toEqual({ text: "[2,3]" });
    expect(await Promise.race([superseded, new Promise((resolve) => setTimeout(() => resolve("unsettled"), 50))])).toBe(
      "unsettled",
    );
    filter.dispose();
  });

  it("is not offered for a body that is not JSON", () => {
    showBody("plain text");
    expect(screen.queryByRole("textbox", { name: "Filter (JSONPath)" })).toBeNull();
  });
});

describe("a filter that takes a while", () => {
  /** The filter's real session on the page, its answers held back until the test lets them through. */
  function heldFilter() {
    const held: FilterAnswer[] = [];
    let deliver: (answer: FilterAnswer) => void = () => {};
    const open: OpenFilterChannel = (receive) => {
      deliver = receive;
      const session = new FilterSession();
      return {
        send: (request) => {
          const answer = session.receive(request);
          if (answer) held.push(answer);
        },
        close: () => {},
      };
    };
    const answer = () =>
      act(async () => {
        for (const ready of held.splice(0)) deliver(ready);
        await Promise.resolve();
      });
    return { open, held, answer };
  }

  function Filtered({ open }: { open: OpenFilterChannel }) {
    return <FilterField state={useResponseFilter(body, null, open)} />;
  }

  const note = () => screen.getByRole("status");
  const wait = (ms: number) => act(() => vi.advanceTimersByTimeAsync(ms));

  afterEach(() => vi.useRealTimers());

  it.each([
    ["its result", "$.items[1].name", null],
    ["its error", "$.items[?(@.price>", "A ( is opened and not closed with )"],
  ])("says Filtering… once it has run for 150 ms, replaced by %s", async (_case, path, error) => {
    vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout"] });
    const filter = heldFilter();
    render(<Filtered open={filter.open} />);
    typeFilter(path);
    await wait(250);
    expect(filter.held).not.toEqual([]);
    await wait(140);
    expect(note()).toHaveTextContent("");
    await wait(20);
    expect(note()).toHaveTextContent("Filtering…");
    expect(screen.queryByRole("alert")).toBeNull();

    await filter.answer();
    expect(note()).toHaveTextContent("");
    if (error === null) expect(screen.queryByRole("alert")).toBeNull();
    else expect(screen.getByRole("alert")).toHaveTextContent(error);
  });

  it("says nothing for a filter answered within the moment, nor for the next path until it is slow", async () => {
    vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout"] });
    const filter = heldFilter();
    render(<Filtered open={filter.open} />);
    typeFilter("$.items[0]");
    await wait(250 + 100);
    await filter.answer();
    await wait(500);
    expect(note()).toHaveTextContent("");

    typeFilter("$.items[1]");
    await wait(250 + 200);
    expect(note()).toHaveTextContent("Filtering…");
    typeFilter("$.items[0].price");
    expect(note()).toHaveTextContent("");
  });
});

describe("the filter kept per request", () => {
  const response = { status: 200, status_text: "OK", headers: {}, body, time_ms: 1 };

  async function loaded(projectId: string, id: string): Promise<RequestRecord> {
    const records = await requestController.getFullRequests(projectId);
    return { ...records.find((record) => record.id === id)!, response };
  }

  it("is written to the request's row after typing, and shown again with the response", async () => {
    const saved = await savedRequest(host);
    const record = await loaded(saved.project.uid, saved.id);
    const first = render(<ResponsePanel request={record} isLoading={false} />);
    await waitFor(() => expect(filterField()).toHaveValue(""));
    typeFilter("$.items[1].name");
    await waitFor(async () => {
      const [row] = await sqlSelect(host, "SELECT response_filter FROM requests WHERE id = $1", [saved.id]);
      expect(row.response_filter).toBe("$.items[1].name");
    });
    first.unmount();

    render(<ResponsePanel request={record} isLoading={false} />);
    expect(filterField()).toHaveValue("$.items[1].name");
    await waitFor(() => expect(shownRows()).toEqual(["[", '"dear"', "]"]));
  });

  it("comes from the database when the project's requests are loaded", async () => {
    const saved = await savedRequest(host);
    await sqlExecute(host, "UPDATE requests SET response_filter = $1 WHERE id = $2", ["$.items[0]", saved.id]);
    render(<ResponsePanel request={await loaded(saved.project.uid, saved.id)} isLoading={false} />);
    expect(filterField()).toHaveValue("$.items[0]");
    await waitFor(() => expect(shownRows()).toEqual(["[", "{", '"name": "cheap",', '"price": 5', "}", "]"]));
  });

  it("is written as NULL when the field is emptied, before the response goes away", async () => {
    const saved = await savedRequest(host);
    await sqlExecute(host, "UPDATE requests SET response_filter = $1 WHERE id = $2", ["$.items", saved.id]);
    const view = render(<ResponsePanel request={await loaded(saved.project.uid, saved.id)} isLoading={false} />);
    typeFilter("");
    view.unmount();
    await waitFor(async () => {
      const [row] = await sqlSelect(host, "SELECT response_filter FROM requests WHERE id = $1", [saved.id]);
      expect(row.response_filter).toBeNull();
    });
  });
});
