// A select drawn by the interface itself, so each option can carry its own colour (the method
// picker) and the list looks the same on every platform. The open list is drawn in the floating
// layer above every pane, below the button when it fits there and above it otherwise, so no pane
// cuts it off. Besides the mouse it answers the keyboard (useDropdownList): arrows move through
// the rows, Enter or Space chooses, Escape closes and gives the focus back to the button.
import { useEffect, useId, useRef } from "react";
import { FLOATING_LAYER_LOOK, FloatingLayer } from "./FloatingLayer";
import { ExpandedIcon } from "./icons";
import { useDropdownList } from "./useDropdownList";
import { useFloatingPlacement } from "./useFloatingPlacement";

/** The open list scrolls beyond this height, or beyond the room it has when that is less. */
const LIST_MAX_HEIGHT = 240;

export interface DropdownOption {
  label: string;
  value: string;
  /** Text colour that replaces the default colours of this option. */
  className?: string;
}

export interface DropdownSelectProps {
  value: string;
  onChange: (value: string) => void;
  options: readonly DropdownOption[];
  className?: string;
  /** Accessible name of the button, for pickers without a visible label. */
  ariaLabel?: string;
  /**
   * A picker standing on its own in a narrow panel: a shorter button beside the panel's small
   * buttons, outlined at 3:1 since no field around it frames it (the method picker's field does).
   */
  compact?: boolean;
}

export function DropdownSelect({
  value,
  onChange,
  options,
  className = "",
  ariaLabel,
  compact = false,
}: DropdownSelectProps) {
  const rootRef = useRef<HTMLDivElement>(null);
  const buttonRef = useRef<HTMLButtonElement>(null);
  const listRef = useRef<HTMLUListElement>(null);
  const listId = useId();

  const selectedIndex = options.findIndex((option) => option.value === value);
  const selected = selectedIndex >= 0 ? options[selectedIndex] : undefined;
  const { isOpen, open, close, choose, highlighted, setHighlighted, onKeyDown } = useDropdownList(
    options,
    selectedIndex,
    (option) => onChange(option.value),
    buttonRef,
  );
  const { refs, floatingStyles } = useFloatingPlacement({
    isOpen,
    placement: "bottom-end",
    maxHeight: LIST_MAX_HEIGHT,
    matchWidth: true,
  });

  // Any press outside the control and its list closes the list; presses on them are their own.
  useEffect(() => {
    if (!isOpen) return;
    const onPress = (event: MouseEvent) => {
      const target = event.target as Node;
      if (rootRef.current?.contains(target) || listRef.current?.contains(target)) return;
      close();
    };
    document.addEventListener("mousedown", onPress);
    return () => document.removeEventListener("mousedown", onPress);
  }, [isOpen]);

  useEffect(() => {
    if (!isOpen || highlighted < 0) return;
    const row = listRef.current?.children[highlighted] as HTMLElement | undefined;
    row?.scrollIntoView?.({ block: "nearest" });
  }, [isOpen, highlighted]);

  return (
    <div ref={rootRef} className={`relative min-w-[120px] ${className}`}>
      <button
        ref={(button) => {
          buttonRef.current = button;
          refs.setReference(button);
        }}
        type="button"
        // A select-only combobox: its name is the picker's, the text it shows is the value.
        role="combobox"
        aria-label={ariaLabel}
        aria-haspopup="listbox"
        aria-expanded={isOpen}
        aria-controls={isOpen ? listId : undefined}
        aria-activedescendant={isOpen && highlighted >= 0 ? `${listId}-${highlighted}` : undefined}
        onClick={() => (isOpen ? close() : open())}
        onKeyDown={onKeyDown}
        className={`flex w-full items-center justify-between gap-2 rounded-lg border bg-gray-50 px-3 ${compact ? "border-gray-500 py-1.5" : "border-gray-200 py-2.5 dark:border-gray-700"} text-sm transition-colors hover:bg-gray-100 focus:ring-2 focus:ring-blue-500 focus:outline-none dark:bg-gray-800 dark:hover:bg-gray-700/50`}
      >
        <span className={`truncate ${selected?.className ?? "text-gray-900 dark:text-white"}`}>
          {selected ? selected.label : value}
        </span>
        <ExpandedIcon
          size={16}
          aria-hidden="true"
          className={`shrink-0 text-gray-500 transition-transform duration-200 ${isOpen ? "rotate-180" : ""}`}
        />
      </button>
      {isOpen && (
        <FloatingLayer>
          <ul
            ref={(list) => {
              listRef.current = list;
              refs.setFloating(list);
            }}
            id={listId}
            role="listbox"
            aria-label={ariaLabel}
            style={floatingStyles}
            className={`${FLOATING_LAYER_LOOK} overflow-y-auto rounded-lg border border-gray-200 bg-white shadow-lg dark:border-gray-700 dark:bg-gray-800`}
          >
            {options.map((option, index) => {
              const isSelected = option.value === value;
              const colour = isSelected
                ? `bg-blue-50 font-medium dark:bg-blue-900/30 ${option.className ?? "text-blue-600 dark:text-blue-400"}`
                : `hover:bg-gray-100 dark:hover:bg-gray-700/50 ${option.className ?? "text-gray-700 dark:text-gray-200"}` +
                  (index === highlighted ? " bg-gray-100 dark:bg-gray-700/50" : "");
              return (
                <li
                  key={option.value}
                  id={`${listId}-${index}`}
                  role="option"
                  aria-selected={isSelected}
                  data-highlighted={index === highlighted || undefined}
                  onClick={() => choose(option)}
                  onMouseEnter={() => setHighlighted(index)}
                  className={`cursor-pointer px-3 py-2 text-sm ${colour} ${index === highlighted && isSelected ? "ring-1 ring-blue-500 ring-inset" : ""}`}
                >
                  {option.label}
                </li>
              );
            })}
          </ul>
        </FloatingLayer>
      )}
    </div>
  );
}
