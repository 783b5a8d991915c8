// The frame of the small dialogs: a dimmed, blurred layer over the whole window with the panel
// centred in it. Clicking the layer does nothing; the dialog closes through its own buttons, or
// with Escape when the dialog allows it (not while it is busy). The keyboard stays inside the
// panel while it is open (useFocusTrap).
import { useId, useRef, type ReactNode } from "react";
import { CloseIcon } from "./icons";
import { useEscapeKey } from "./useEscapeKey";
import { useFocusTrap } from "./useFocusTrap";

export interface ModalFrameProps {
  title: ReactNode;
  /** Drawn before the title, 8 px from it. */
  icon?: ReactNode;
  onClose: () => void;
  /** Space between the title row and the content: 24 px, or 16 px when compact. */
  compact?: boolean;
  /** Whether Escape runs onClose; dialogs turn it off while busy. */
  closeOnEscape?: boolean;
  /** "large" for dialogs that hold a list beside a table, "medium" for two columns of text; the
   * small ones are 448 px wide. */
  size?: "small" | "medium" | "large";
  children: ReactNode;
}

const PANEL_WIDTH = { small: "max-w-md", medium: "max-w-4xl", large: "max-w-5xl" } as const;

export function ModalFrame({
  title,
  icon,
  onClose,
  compact = false,
  closeOnEscape = true,
  size = "small",
  children,
}: ModalFrameProps) {
  const titleId = useId();
  const panelRef = useRef<HTMLDivElement>(null);

  useEscapeKey(onClose, closeOnEscape);
  useFocusTrap(panelRef);

  return (
    <div className="fixed inset-0 z-50 flex items-center justify-center bg-black/50 backdrop-blur-sm">
      <div
        ref={panelRef}
        role="dialog"
        aria-modal="true"
        aria-labelledby={titleId}
        tabIndex={-1}
        onClick={(event) => event.stopPropagation()}
        className={`w-full ${PANEL_WIDTH[size]} rounded-2xl bg-white p-6 shadow-xl outline-none dark:bg-gray-800`}
      >
        <div className={`flex items-center justify-between ${compact ? "mb-4" : "mb-6"}`}>
          <h2 id={titleId} className="flex items-center gap-2 text-xl font-bold text-gray-800 dark:text-white">
            {icon}
            {title}
          </h2>
          <button
            type="button"
            aria-label="Close"
            onClick={onClose}
            className="rounded-full p-1 text-gray-500 transition-colors hover:bg-gray-100 focus:ring-2 focus:ring-blue-500 focus:outline-none dark:text-gray-400 dark:hover:bg-gray-700"
          >
            <CloseIcon size={20} aria-hidden="true" />
          </button>
        </div>
        {children}
      </div>
    </div>
  );
}
