// The layer above every pane where open lists and menus are drawn: the end of the page's body,
// outside any pane that scrolls or clips. FLOATING_LAYER_LOOK sets its stacking, above the
// dialogs (a list can open inside one) and below the toasts.
import type { ReactNode } from "react";
import { createPortal } from "react-dom";

export const FLOATING_LAYER_LOOK = "z-[60]";

export function FloatingLayer({ children }: { children: ReactNode }) {
  return createPortal(children, document.body);
}
