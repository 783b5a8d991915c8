import { useCallback, useLayoutEffect, useState, type RefObject } from "react";

export interface Viewport {
  top: number;
  left: number;
  height: number;
}

/**
 * The scroll position and height of a scrolling element, kept up to date through its scroll
 * events, its size changes and the window's. Before the element has been laid out its height
 * reads 0; the window's height stands in for it then.
 */
export function useScrollViewport(ref: RefObject<HTMLElement | null>) {
  const [viewport, setViewport] = useState<Viewport>({ top: 0, left: 0, height: 0 });

  const measure = useCallback(() => {
    const element = ref.current;
    if (!element) return;
    const next = { top: element.scrollTop, left: element.scrollLeft, height: element.clientHeight };
    setViewport((current) =>
      current.top === next.top && current.left === next.left && current.height === next.height ? current : next,
    );
  }, [ref]);

  useLayoutEffect(() => {
    measure();
    const element = ref.current;
    window.addEventListener("resize", measure);
    const observer = typeof ResizeObserver === "function" && element ? new ResizeObserver(measure) : null;
    if (observer && element) observer.observe(element);
    return () => {
      window.removeEventListener("resize", measure);
      observer?.disconnect();
    };
  }, [measure, ref]);

  return { viewport: { ...viewport, height: viewport.height || window.innerHeight }, onScroll: measure };
}
