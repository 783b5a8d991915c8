import type { ReactNode } from "react";

/** A short grey notice centred in the response body area. */
export function PaneMessage({ children }: { children: ReactNode }) {
  return (
    <div className="absolute inset-0 flex items-center justify-center text-gray-500 dark:text-gray-400">{children}</div>
  );
}
