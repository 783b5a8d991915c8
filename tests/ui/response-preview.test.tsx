// A body that is not text, against the real host and a loopback server: binary bytes show as
// their size with a way to save them, never as text; PNG and SVG show as an image made from the
// kept bytes (read in pieces when large), with their pixel and byte size, and the image's URL is
// let go with the view. Copy Response is refused beside either (its text would be replacement
// characters); a text body still copies.

import { act, cleanup, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { afterAll, afterEach, beforeAll, describe, expect, it } from "vitest";
import { BYTES_PIECE, type RequestRecord } from "../../ui/core";
import { ResponsePanel } from "../../ui/screens/response";
import { startBytesServer, pngOf, type BytesServer } from "./support/bytesServer";
import type { HostProcess } from "./support/hostProcess";
import { blobBytes, installObjectUrls, sentKeeping } from "./support/keptResponses";
import { withScreenHost } from "./support/screenHost";

let host: HostProcess;
let server: BytesServer;
withScreenHost((started) => ({ host } = started));
beforeAll(async () => {
  server = await startBytesServer();
});
afterAll(() => server.close());

let urls: ReturnType<typeof installObjectUrls>;
beforeAll(() => {
  urls = installObjectUrls();
  // jsdom draws no image: it is given the pixel size a PNG's header states, as a browser would.
  Object.defineProperty(HTMLImageElement.prototype, "naturalWidth", { configurable: true, get: () => 4 });
  Object.defineProperty(HTMLImageElement.prototype, "naturalHeight", { configurable: true, get: () => 3 });
});
afterAll(() => {
  urls.uninstall();
  Reflect.deleteProperty(HTMLImageElement.prototype, "naturalWidth");
  Reflect.deleteProperty(HTMLImageElement.prototype, "naturalHeight");
});
afterEach(cleanup);

const pane = () => screen.getByRole("region", { name: "Response" });
const show = (request: RequestRecord) => render(<ResponsePanel request={request} isLoading={false} />);

async function served(path: string, contentType: string | null, body: Buffer) {
  server.answer(path, { headers: contentType === null ? [] : [["Content-Type", contentType]], body });
  return sentKeeping(`${server.url}${path}`);
}

describe("a binary body", () => {
  const BYTES = Buffer.from(Array.from({ length: 1536 }, (_, i) => (i * 31) % 256));

  it.each([
    ["named so by its type", "application/octet-stream"],
    ["found so by its first bytes", null],
  ])("%s shows its size and a Save button, not its text", async (_case, contentType) => {
    const request = await served(`/blob-${contentType === null ? "untyped" : "typed"}`, contentType, BYTES);
    show(request);
    expect(within(pane()).getByText("Binary body, 1.5 KB")).toBeInTheDocument();
    expect(within(pane()).getByRole("button", { name: "Save to file" })).toBeEnabled();
    expect(pane().textContent).not.toContain("\uFFFD");
    expect(document.querySelector("[data-tree-line]")).toBeNull();
    expect(screen.getByText("Size: 1.5 KB")).toBeInTheDocument();
  });
});

describe("an image", () => {
  it("shows a PNG from the kept bytes, with its pixel and byte size, and lets its URL go when closed", async () => {
    const png = pngOf(4, 3);
    const request = await served("/logo.png", "image/png", png);
    const view = show(request);
    const image = await screen.findByRole("img", { name: "Response image" });
    const url = image.getAttribute("src")!;
    const blob = urls.blobs.get(url)!;
    expect(blob.type).toBe("image/png");
    expect((await blobBytes(blob)).equals(png)).toBe(true);
    fireEvent.load(image);
    expect(screen.getByText(`4 × 3, ${png.length} B`)).toBeInTheDocument();
    expect(urls.revoked).not.toContain(url);
    view.unmount();
    expect(urls.revoked).toContain(url);
  });

  it("falls back to the binary notice when the bytes do not draw", async () => {
    const request = await served("/not-really.png", "image/png", Buffer.from("<html>oops</html>"));
    show(request);
    fireEvent.error(await screen.findByRole("img", { name: "Response image" }));
    expect(screen.getByText("Binary body, 17 B")).toBeInTheDocument();
    expect(screen.getByText("The image could not be drawn.")).toBeInTheDocument();
    expect(screen.queryByRole("img", { name: "Response image" })).toBeNull();
  });

  it("shows an SVG as an image, never as markup in the page", async () => {
    const svg = Buffer.from('<svg xmlns="http://www.w3.org/2000/svg"><script>parent.hacked=1</script></svg>');
    const request = await served("/drawing", "image/svg+xml", svg);
    show(request);
    const image = await screen.findByRole("img", { name: "Response image" });
    expect(urls.blobs.get(image.getAttribute("src")!)?.type).toBe("image/svg+xml");
    expect(pane().querySelector("svg:not([aria-hidden])")).toBeNull();
    expect(pane().querySelector("script")).toBeNull();
  });

  it("reads a large image in pieces and puts them together in order", async () => {
    const big = Buffer.alloc(BYTES_PIECE + 4099);
    for (let i = 0; i < big.length; i += 4096) big[i] = (i / 4096) % 251;
    pngOf(4, 3).copy(big);
    const request = await served("/big.png", "image/png", big);
    host.clearEvents();
    show(request);
    const image = await screen.findByRole("img", { name: "Response image" }, { timeout: 10_000 });
    const reads = host.sent().filter((c) => c.cmd === "response_bytes");
    expect(reads.map((c) => c.args.offset)).toEqual([0, BYTES_PIECE]);
    expect((await blobBytes(urls.blobs.get(image.getAttribute("src")!)!)).equals(big)).toBe(true);
  }, 30_000);

  it("falls back to the binary notice when the bytes are no longer kept, with the host's reason", async () => {
    const request = await served("/gone.png", "image/png", pngOf(2, 2));
    await host.call("release_response", { key: request.id });
    show(request);
    await waitFor(() => expect(screen.getByText(/no longer kept: send the request again/)).toBeInTheDocument());
    expect(screen.getByText(/^Binary body, /)).toBeInTheDocument();
  });

  it("falls back to the binary notice past the preview limit, without reading the bytes", async () => {
    const request = await served("/huge.png", "image/png", pngOf(2, 2));
    host.clearEvents();
    show({ ...request, response: { ...request.response, kept: { ...request.response.kept!, size: 60 * 1024 ** 2 } } });
    expect(screen.getByText("Binary body, 60.0 MB")).toBeInTheDocument();
    expect(host.sent().filter((c) => c.cmd === "response_bytes")).toEqual([]);
  });
});

describe("Copy Response beside a body that is not text", () => {
  const copyButton = () => screen.getByRole("button", { name: "Copy Response" });
  const BYTES = Buffer.from(Array.from({ length: 600 }, (_, i) => (i * 37) % 256));

  it.each([
    [
      "a binary body",
      "/copy-blob",
      "application/octet-stream",
      BYTES,
      "A binary body cannot be copied as text: use Save",
    ],
    [
      "a binary body found by its bytes",
      "/copy-untyped",
      null,
      BYTES,
      "A binary body cannot be copied as text: use Save",
    ],
    ["an image", "/copy.png", "image/png", pngOf(4, 3), "An image cannot be copied as text: use Save"],
  ])("is disabled for %s, saying why, and puts nothing on the clipboard", async (_case, path, type, bytes, reason) => {
    const written: string[] = [];
    Object.defineProperty(navigator, "clipboard", {
      configurable: true,
      value: { writeText: async (text: string) => void written.push(text) },
    });
    try {
      show(await served(path, type, bytes));
      expect(copyButton()).toBeDisabled();
      expect(copyButton()).toHaveAttribute("title", reason);
      expect(copyButton()).toHaveAttribute("aria-description", reason);
      if (type === "image/png") await screen.findByRole("img", { name: "Response image" });
      await act(async () => {
        fireEvent.click(copyButton());
        await new Promise((resolve) => setTimeout(resolve, 20));
      });
      expect(written).toEqual([]);
    } finally {
      Reflect.deleteProperty(navigator, "clipboard");
    }
  });

  it("copies a text body as before", async () => {
    const written: string[] = [];
    Object.defineProperty(navigator, "clipboard", {
      configurable: true,
      value: { writeText: async (text: string) => void written.push(text) },
    });
    try {
      show(await served("/copy.txt", "text/plain", Buffer.from("plain words")));
      expect(copyButton()).toBeEnabled();
      expect(copyButton()).toHaveAttribute("title", "Copy Response");
      fireEvent.click(copyButton());
      await waitFor(() => expect(written).toEqual(["plain words"]));
    } finally {
      Reflect.deleteProperty(navigator, "clipboard");
    }
  });
});
