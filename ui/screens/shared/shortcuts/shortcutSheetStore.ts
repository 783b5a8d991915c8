// Whether the keyboard shortcuts sheet is open. Ctrl+/ and the settings dialog's button open it;
// the shell draws it over everything, the settings dialog included.
import { ObservableStore } from "../../../core";

export class ShortcutSheetStore extends ObservableStore<{ isOpen: boolean }> {
  constructor() {
    super({ isOpen: false });
  }

  open(): void {
    this.replace({ isOpen: true });
  }

  close(): void {
    this.replace({ isOpen: false });
  }
}

export const shortcutSheetStore = new ShortcutSheetStore();
