import { useCallback, useLayoutEffect, useRef, useState, type RefObject } from "react";
import { mapScroll, scrollAreaHeight, type ScrollMapping } from "./scrollMapping";

/**
 * Follows a scroll area whose content is `contentHeight` px tall, however tall that is: gives the
 * height to make the scroll area's content, the content position at the top of the viewport, and
 * the viewport's height. Before the element has been laid out its height reads 0; the window's
 * height stands in for it then.
 */
export function useVirtualScroll(ref: RefObject<HTMLElement | null>, contentHeight: number) {
  const [viewportHeight, setViewportHeight] = useState(0);
  const [mapping, setMapping] = useState<ScrollMapping>({
    scrollHeight: scrollAreaHeight(contentHeight),
    contentTop: 0,
    scrollTop: 0,
  });
  const latest = useRef({ mapping, contentHeight });
  useLayoutEffect(() => {
    latest.current = { mapping, contentHeight };
  }, [mapping, contentHeight]);

  const follow = useCallback(() => {
    const element = ref.current;
    if (!element) return;
    const height = element.clientHeight || window.innerHeight;
    setViewportHeight(element.clientHeight);
    const { mapping: previous, contentHeight: content } = latest.current;
    const next = mapScroll(previous, element.scrollTop, height, content);
    if (
      next.contentTop !== previous.contentTop ||
      next.scrollTop !== previous.scrollTop ||
      next.scrollHeight !== previous.scrollHeight
    ) {
      latest.current = { mapping: next, contentHeight: content };
      setMapping(next);
    }
  }, [ref]);

  // Content that grows or shrinks (a collapse, an expand) keeps the scroll position it can.
  useLayoutEffect(() => {
    if (mapping.scrollHeight !== scrollAreaHeight(contentHeight)) follow();
  }, [contentHeight, mapping.scrollHeight, follow]);

  useLayoutEffect(() => {
    follow();
    const element = ref.current;
    window.addEventListener("resize", follow);
    const observer = typeof ResizeObserver === "function" && element ? new ResizeObserver(follow) : null;
    if (observer && element) observer.observe(element);
    return () => {
      window.removeEventListener("resize", follow);
      observer?.disconnect();
    };
  }, [follow, ref]);

  /** Puts `contentTop` (clamped) at the top of the viewport, mapped exactly however tall the content. */
  const scrollToContent = useCallback(
    (wanted: number) => {
      const element = ref.current;
      if (!element) return;
      const height = element.clientHeight || window.innerHeight;
      const content = latest.current.contentHeight;
      const scrollHeight = scrollAreaHeight(content);
      const maxContentTop = Math.max(0, content - height);
      const top = Math.min(maxContentTop, Math.max(0, wanted));
      const maxScrollTop = Math.max(0, scrollHeight - height);
      const scrollTop =
        scrollHeight === content ? top : maxContentTop > 0 ? Math.round((top / maxContentTop) * maxScrollTop) : 0;
      const next = { scrollHeight, contentTop: top, scrollTop };
      // The scroll event this sets off finds the area where this mapping says, and keeps it.
      latest.current = { mapping: next, contentHeight: content };
      setMapping(next);
      element.scrollTop = scrollTop;
    },
    [ref],
  );

  const height = viewportHeight || window.innerHeight;
  return {
    scrollToContent,
    scrollHeight: scrollAreaHeight(contentHeight),
    scrollTop: mapping.scrollTop,
    // Content that just shrank may end above the mapped position until the next scroll event.
    contentTop: Math.min(mapping.contentTop, Math.max(0, contentHeight - height)),
    viewportHeight: height,
    onScroll: follow,
  };
}
