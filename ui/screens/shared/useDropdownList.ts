// The list of a select drawn by the interface: whether it is open, the row the keyboard is on, and
// the keys the button answers. Closed, an arrow opens the list on the chosen row; open, the arrows
// move through the rows, Home and End go to either end, Enter or Space chooses, Escape closes and
// gives the focus back to the button, and Tab closes and lets the focus move on.
import { useState, type KeyboardEvent, type RefObject } from "react";

export function useDropdownList<Option>(
  options: readonly Option[],
  selectedIndex: number,
  onChoose: (option: Option) => void,
  buttonRef: RefObject<HTMLButtonElement | null>,
) {
  const [isOpen, setIsOpen] = useState(false);
  const [highlighted, setHighlighted] = useState(-1);

  const open = () => {
    setHighlighted(selectedIndex >= 0 ? selectedIndex : 0);
    setIsOpen(true);
  };
  const close = () => setIsOpen(false);

  const choose = (option: Option) => {
    onChoose(option);
    setIsOpen(false);
  };

  const onKeyDown = (event: KeyboardEvent<HTMLButtonElement>) => {
    const last = options.length - 1;
    if (!isOpen) {
      if (event.key === "ArrowDown" || event.key === "ArrowUp") {
        event.preventDefault();
        open();
      }
      return;
    }
    switch (event.key) {
      case "ArrowDown":
        setHighlighted((index) => Math.min(index + 1, last));
        break;
      case "ArrowUp":
        setHighlighted((index) => Math.max(index - 1, 0));
        break;
      case "Home":
        setHighlighted(0);
        break;
      case "End":
        setHighlighted(last);
        break;
      case "Enter":
      case " ": {
        const option = options[highlighted];
        if (option) choose(option);
        else setIsOpen(false);
        break;
      }
      case "Escape":
        setIsOpen(false);
        buttonRef.current?.focus();
        break;
      case "Tab":
        setIsOpen(false);
        return;
      default:
        return;
    }
    event.preventDefault();
  };

  return { isOpen, open, close, choose, highlighted, setHighlighted, onKeyDown };
}
