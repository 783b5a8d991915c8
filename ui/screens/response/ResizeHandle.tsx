import type { MouseEvent } from "react";

interface ResizeHandleProps {
  height: number;
  isResizing: boolean;
  onMouseDown: (event: MouseEvent) => void;
}

/** The 4 px bar above the response pane that is dragged to set the pane's height. */
export function ResizeHandle({ height, isResizing, onMouseDown }: ResizeHandleProps) {
  return (
    <div
      role="separator"
      aria-orientation="horizontal"
      aria-label="Resize response panel"
      aria-valuenow={height}
      onMouseDown={onMouseDown}
      className={`h-1 w-full shrink-0 cursor-row-resize transition-colors ${
        isResizing ? "bg-brand" : "bg-gray-200 hover:bg-brand dark:bg-gray-800 dark:hover:bg-brand"
      }`}
    />
  );
}
