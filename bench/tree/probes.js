// Page-side probes of the tree benchmark, installed into the running interface through WebDriver
// (the script runs as a function body; it defines window.__tree). Times are the page's
// performance.now(), which event time stamps share. The render benchmarks' probes
// (bench/render/probes.js) are installed first: afterPaint is theirs.
if (!window.__tree) {
  const LIST = 'ul[aria-label="Requests"]';

  const { afterPaint } = window.__bench;

  // Checks `shown` before every frame from `start` on; once it holds, notes that frame and the
  // time it was painted.
  const watch = (record, shown) => {
    const frame = () => {
      if (!shown()) {
        requestAnimationFrame(frame);
        return;
      }
      record.drawn = performance.now();
      afterPaint(() => {
        record.painted = performance.now();
      });
    };
    requestAnimationFrame(frame);
  };

  const requestRows = () => [...document.querySelectorAll(`${LIST} [data-tree-row][data-kind="request"]`)];
  const visible = (element) => {
    const box = element.getBoundingClientRect();
    return box.height > 0 && box.top < window.innerHeight && box.bottom > 0;
  };

  const tree = {
    open: null,
    key: null,
    // Gaps over 50 ms between frames, from the last arm on: [end, length].
    stalls: [],
  };
  window.__tree = tree;

  let lastFrame = performance.now();
  const frames = () => {
    const now = performance.now();
    if (now - lastFrame > 50) tree.stalls.push([now, now - lastFrame]);
    lastFrame = now;
    requestAnimationFrame(frames);
  };
  requestAnimationFrame(frames);

  // The click on a project card, to the first frame painted with rows of the tree in view.
  tree.armOpen = () => {
    tree.open = { click: null, drawn: null, painted: null };
    tree.stalls = [];
    const onClick = (event) => {
      const card = event.target instanceof Element && event.target.closest('[aria-label^="Open project "]');
      if (!card) return;
      document.removeEventListener("click", onClick, true);
      tree.open.click = event.timeStamp;
      watch(tree.open, () => requestRows().some(visible));
    };
    document.addEventListener("click", onClick, true);
  };

  // A key pressed in the filter field, to the first frame painted with the tree as that filter
  // shows it: with `needle`, every request row drawn has it in its text; without, some has not.
  tree.armKey = (needle) => {
    tree.key = { down: null, drawn: null, painted: null };
    tree.stalls = [];
    const onKey = (event) => {
      document.removeEventListener("keydown", onKey, true);
      tree.key.down = event.timeStamp;
      const lacking = () => requestRows().filter((row) => !row.textContent.toLowerCase().includes(needle || "\u0000"));
      watch(tree.key, () => {
        const rows = requestRows();
        if (needle) return rows.length > 0 && lacking().length === 0;
        return rows.length > 0 && lacking().length > 0;
      });
    };
    document.addEventListener("keydown", onKey, true);
  };

  tree.counts = () => ({
    rows: document.querySelectorAll(`${LIST} [data-tree-row]`).length,
    elements: document.querySelectorAll(`${LIST} *`).length,
  });
}
