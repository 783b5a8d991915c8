// Page-side probes of the render benchmarks, installed once into the running interface through
// WebDriver (the script runs as a function body; it defines window.__bench and returns nothing).
// Times are performance.now() values of the page; epochs (ms since 1970) where the benchmark
// compares them with times taken outside the page.
if (!window.__bench) {
  const epoch = () => performance.timeOrigin + performance.now();

  // Runs `callback` after the frame now being prepared has been painted: rAF runs just before
  // the paint, and a task queued from it runs after.
  const afterPaint = (callback) =>
    requestAnimationFrame(() => {
      const channel = new MessageChannel();
      channel.port1.onmessage = () => {
        channel.port1.close();
        callback();
      };
      channel.port2.postMessage(null);
    });

  const bench = {
    epoch,
    afterPaint,
    send: null, // {click, call, reply, pieces}: the last Send click and its make_http_request
    clicks: [], // neutral clicks: {handled, painted} epochs
    ticks: null, // event-loop and frame gap probe
  };
  window.__bench = bench;

  // The Send button's click, and the bridge call it starts: when the page posted the command and
  // when its answer arrived (host command plus bridge transfer, inside that very Send).
  document.addEventListener(
    "click",
    (event) => {
      const button = event.target instanceof Element ? event.target.closest("button") : null;
      if (button && button.textContent.trim() === "Send")
        bench.send = { click: event.timeStamp, call: null, reply: null, pieces: null };
    },
    true,
  );
  const handler = window.webkit.messageHandlers.ostrelan;
  const post = handler.postMessage.bind(handler);
  // A large body comes apart from the answer, in pieces the page asks for after it: "pieces" is
  // when the last of them arrived.
  handler.postMessage = (message) => {
    const answer = post(message);
    if (bench.send && bench.send.call === null && message.includes('"cmd":"make_http_request"')) {
      const current = bench.send;
      current.call = performance.now();
      answer.then(
        () => {
          current.reply = performance.now();
        },
        () => {
          current.reply = -1;
        },
      );
    } else if (bench.send && message.startsWith('{"cmd":"large_string_piece"')) {
      const current = bench.send;
      answer.then(() => {
        current.pieces = performance.now();
      });
    }
    return answer;
  };

  // What the interface does with an answer whose large strings came apart (see above).
  const readLargeStrings = async ({ value, largeStrings }) => {
    for (const { path, id, pieces } of largeStrings) {
      const parts = [];
      for (let piece = 0; piece < pieces; piece++) {
        parts.push(await post(JSON.stringify({ cmd: "large_string_piece", args: { id, piece } })));
      }
      value[path[0]] = parts.join("");
    }
    return value;
  };

  bench.marks = () => {
    const at = (name) => {
      const entries = performance.getEntriesByName(name);
      return entries.length ? entries[entries.length - 1].startTime : null;
    };
    return {
      parseStart: at("response:parse-start"),
      parseEnd: at("response:parse-end"),
      renderEnd: at("response:render-end"),
    };
  };

  bench.clearMarks = () => {
    for (const name of ["response:parse-start", "response:parse-end", "response:render-end"])
      performance.clearMarks(name);
    bench.send = null;
  };

  // Neutral clicks (on a spot where the interface does nothing): when the page handled each, and
  // when the next frame after it was painted.
  bench.clickSpot = null;
  document.addEventListener(
    "click",
    (event) => {
      if (!bench.clickSpot || event.target !== bench.clickSpot) return;
      const entry = { handled: epoch(), painted: null };
      bench.clicks.push(entry);
      afterPaint(() => {
        entry.painted = epoch();
      });
    },
    true,
  );

  // Clicks on the tree's collapse toggles: the frame after the handler shows the new tree (a
  // click is a discrete event, so React renders it before the event returns).
  bench.toggles = [];
  document.addEventListener(
    "click",
    (event) => {
      const button = event.target instanceof Element ? event.target.closest("button") : null;
      const label = button && button.getAttribute("aria-label");
      if (label !== "Collapse" && label !== "Expand") return;
      const entry = { label, handled: epoch(), painted: null };
      bench.toggles.push(entry);
      afterPaint(() => {
        entry.painted = epoch();
      });
    },
    true,
  );

  // Stalls of the page's event loop (a 10 ms interval timer) and between painted frames: every
  // gap over 50 ms, as [page time at its end, length].
  bench.startTicks = () => {
    const t = { timer: [], frame: [], maxTimer: 0, maxFrame: 0, running: true };
    let lastTimer = performance.now();
    t.interval = setInterval(() => {
      const now = performance.now();
      const gap = now - lastTimer;
      lastTimer = now;
      t.maxTimer = Math.max(t.maxTimer, gap);
      if (gap > 50) t.timer.push([now, gap]);
    }, 10);
    let lastFrame = performance.now();
    const frame = () => {
      if (!t.running) return;
      const now = performance.now();
      const gap = now - lastFrame;
      lastFrame = now;
      t.maxFrame = Math.max(t.maxFrame, gap);
      if (gap > 50) t.frame.push([now, gap]);
      requestAnimationFrame(frame);
    };
    requestAnimationFrame(frame);
    bench.ticks = t;
  };
  bench.stopTicks = () => {
    const t = bench.ticks;
    t.running = false;
    clearInterval(t.interval);
    return { timer: t.timer, frame: t.frame, maxTimer: t.maxTimer, maxFrame: t.maxFrame };
  };

  // The baseline of a naive page: the same command through the same bridge, straight from the
  // page, its body put whole into one <pre> laid over the response pane, until painted. "reply"
  // is when the whole answer is in the page, large strings and all.
  bench.naivePre = (url, done) => {
    const pane = document.querySelector('section[aria-label="Response"]').getBoundingClientRect();
    const pre = document.createElement("pre");
    pre.style.cssText =
      `position:fixed;left:${pane.left}px;top:${pane.top}px;width:${pane.width}px;height:${pane.height}px;` +
      "margin:0;padding:16px;overflow:auto;z-index:1000;background:white;white-space:pre-wrap;overflow-wrap:anywhere;" +
      "font:14px/20px monospace;color:#1f2937";
    document.body.append(pre);
    const call = performance.now();
    // As the interface does: large strings come apart from the answer.
    const message = JSON.stringify({
      largeStrings: true,
      cmd: "make_http_request",
      args: { method: "GET", url, headers: {}, body: null },
    });
    post(message)
      .then(readLargeStrings)
      .then(
        (response) => {
          const reply = performance.now();
          pre.textContent = response.body;
          afterPaint(() => {
            const painted = performance.now();
            pre.remove();
            afterPaint(() => done({ call, reply, painted, length: response.body.length }));
          });
        },
        (error) => done({ error: String(error && error.message !== undefined ? error.message : error) }),
      );
  };
}

// Typing: from a key's keydown to the frame painted after the text it typed is shown: for the
// JSON editor, once the data-text-length of the editor's box has changed; for a plain text area,
// once its input event has run. `rafAt` is when that frame's animation callbacks ran, just before
// its paint; `painted` the task right after the paint.
if (!window.__typing) {
  const bench = window.__bench;
  const typing = { armed: null, plain: null };
  window.__typing = typing;

  document.addEventListener(
    "keydown",
    (event) => {
      const armed = typing.armed;
      if (armed && event.target === armed.element && armed.keydowns.length === armed.keydownLimit) return;
      if (armed && event.target === armed.element) armed.keydowns.push(event.timeStamp);
    },
    true,
  );

  const shown = (armed) => {
    const now = performance.now();
    armed.changes.push({ at: now, length: armed.length(), rafAt: null, painted: null });
    const change = armed.changes[armed.changes.length - 1];
    requestAnimationFrame(() => {
      change.rafAt = performance.now();
      const channel = new MessageChannel();
      channel.port1.onmessage = () => {
        channel.port1.close();
        change.painted = performance.now();
      };
      channel.port2.postMessage(null);
    });
  };

  // The JSON editor's box names the length of the text the editor shows.
  const box = () => document.querySelector('[data-testid="json-code-editor"]');
  const editorText = () => document.querySelector('[role="textbox"][aria-label="JSON body"]');
  new MutationObserver(() => {
    if (typing.armed && typing.armed.kind === "json") shown(typing.armed);
  }).observe(document.body, { subtree: true, attributes: true, attributeFilter: ["data-text-length"] });

  /** A plain text area laid over the response pane, as large as the JSON editor's, same font. */
  typing.addPlain = (text) => {
    const editor = box().getBoundingClientRect();
    const pane = document.querySelector('section[aria-label="Response"]').getBoundingClientRect();
    const plain = document.createElement("textarea");
    plain.setAttribute("wrap", "off");
    plain.spellcheck = false;
    plain.style.cssText =
      `position:fixed;left:${editor.left}px;top:${pane.top}px;width:${editor.width}px;` +
      `height:${Math.min(editor.height, pane.height)}px;z-index:1000;margin:0;box-sizing:border-box;padding:8px;` +
      "font:14px/20px monospace;white-space:pre;resize:none;border:1px solid #d1d5db;background:#f9fafb;color:#1f2937";
    plain.value = text;
    document.body.append(plain);
    plain.addEventListener("input", () => {
      if (typing.armed && typing.armed.kind === "plain") shown(typing.armed);
    });
    typing.plain = plain;
  };

  /** Focuses one of the two with the caret at `caret`, scrolled to the top left. */
  typing.focus = (kind, caret) => {
    if (kind === "plain") {
      typing.plain.focus();
      typing.plain.setSelectionRange(caret, caret);
      typing.plain.scrollTop = 0;
      typing.plain.scrollLeft = 0;
      return;
    }
    // The editor draws only the lines in view: it is scrolled to the top left, where the caret
    // goes, and the caret is put in the drawn text, which the editor takes as its selection.
    const scroller = box().querySelector(".cm-scroller");
    scroller.scrollTop = 0;
    scroller.scrollLeft = 0;
    editorText().focus();
    const walker = document.createTreeWalker(editorText(), NodeFilter.SHOW_TEXT);
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
      const at = node.data.indexOf('"run-');
      if (at < 0) continue;
      const range = document.createRange();
      range.setStart(node, at + '"run-'.length);
      range.collapse(true);
      const selection = getSelection();
      selection.removeAllRanges();
      selection.addRange(range);
      return;
    }
    throw new Error("the first string value is not drawn");
  };

  /** Starts recording the next `keys` key presses on that element. */
  typing.arm = (kind, keys) => {
    const element = kind === "json" ? editorText() : typing.plain;
    const length = kind === "json" ? () => Number(box().dataset.textLength) : () => element.value.length;
    typing.armed = { kind, element, keydowns: [], keydownLimit: keys, changes: [], length, start: length() };
  };

  typing.result = () => {
    const armed = typing.armed;
    return {
      kind: armed.kind,
      start: armed.start,
      keydowns: armed.keydowns,
      changes: armed.changes.map(({ at, length, rafAt, painted }) => ({ at, length, rafAt, painted })),
    };
  };
}
