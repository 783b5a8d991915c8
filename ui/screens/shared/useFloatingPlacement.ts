// Places an open list or menu in the floating layer (FloatingLayer), against the control that
// opened it: below it when the list fits there, above it when it does not, always inside the
// window's edges and never taller than the room on the side it opens to. Position "fixed" keeps
// the list out of every pane's scrolling and clipping, so a list opened near the response panel
// is drawn over it instead of under it.
import {
  autoUpdate,
  flip,
  offset,
  shift,
  size,
  useFloating,
  type Placement,
  type ReferenceType,
} from "@floating-ui/react-dom";

/** Space kept between an open list and the window's edges. */
const WINDOW_MARGIN = 8;
/** Gap between the control and its list. */
const GAP = 4;

export interface FloatingPlacementOptions {
  isOpen: boolean;
  placement: Placement;
  /** The list's own limit; it scrolls beyond the smaller of this and the room it has. */
  maxHeight: number;
  /** Whether the list takes the control's width. */
  matchWidth?: boolean;
  /**
   * The control, when it is known as an element rather than set through refs.setReference, or
   * a point given as a virtual element (a menu opened where the pointer was right-clicked).
   */
  reference?: ReferenceType | null;
}

export function useFloatingPlacement({
  isOpen,
  placement,
  maxHeight,
  matchWidth = false,
  reference,
}: FloatingPlacementOptions) {
  return useFloating({
    open: isOpen,
    ...(reference === undefined ? {} : { elements: { reference } }),
    placement,
    strategy: "fixed",
    whileElementsMounted: autoUpdate,
    middleware: [
      offset(GAP),
      flip({ padding: WINDOW_MARGIN }),
      shift({ padding: WINDOW_MARGIN }),
      size({
        padding: WINDOW_MARGIN,
        apply({ availableHeight, rects, elements }) {
          elements.floating.style.maxHeight = `${Math.max(0, Math.min(maxHeight, availableHeight))}px`;
          if (matchWidth) elements.floating.style.width = `${rects.reference.width}px`;
        },
      }),
    ],
  });
}
