// The home screen's top row: the wide logo, the project search with its clear button, and the
// settings and user buttons. Ctrl+K puts the focus in the search.
import { useRef } from "react";
import logoUrl from "@assets/images/logo-ostrelan.png";
import { notify } from "../../core";
import { CloseIcon, SettingsIcon, UserIcon } from "../shared/icons";
import { ScaledImage } from "../shared/ScaledImage";
import { focusAndSelect, useShortcutCommand } from "../shared/shortcuts/shortcutCommands";

export interface HomeHeaderProps {
  search: string;
  onSearchChange: (text: string) => void;
  onOpenSettings: () => void;
}

const roundButton =
  "rounded-full bg-gray-50 p-2 text-gray-600 transition-colors hover:bg-gray-200 dark:bg-gray-800 dark:text-gray-300 dark:hover:bg-gray-700";

export function HomeHeader({ search, onSearchChange, onOpenSettings }: HomeHeaderProps) {
  const searchRef = useRef<HTMLInputElement>(null);
  useShortcutCommand("focusProjectSearch", () => focusAndSelect(searchRef.current));
  return (
    <header className="flex h-16 w-full shrink-0 items-center justify-between p-4">
      <div className="flex items-center">
        {/* The packaged logo is 3853 × 859; shown 208 px wide. */}
        <ScaledImage src={logoUrl} alt="Logo Ostrelan" width={208} height={46} className="h-auto w-52" />
        <div className="relative px-4">
          <input
            ref={searchRef}
            type="text"
            value={search}
            onChange={(event) => onSearchChange(event.target.value)}
            placeholder="Search project"
            aria-label="Search project"
            className="w-96 rounded-3xl border border-gray-500 bg-white py-2 pr-10 pl-4 outline-none transition-colors focus:border-blue-500 dark:border-gray-500 dark:bg-gray-800 dark:text-white"
          />
          {search !== "" && (
            <button
              type="button"
              aria-label="Clear search"
              onClick={() => onSearchChange("")}
              className="absolute top-1/2 right-7 -translate-y-1/2 text-gray-400 transition-colors hover:text-gray-600"
            >
              <CloseIcon size={16} aria-hidden="true" />
            </button>
          )}
        </div>
      </div>
      <div className="flex items-center gap-4">
        <button type="button" aria-label="Settings" onClick={onOpenSettings} className={roundButton}>
          <SettingsIcon size={24} aria-hidden="true" />
        </button>
        <button
          type="button"
          aria-label="User"
          onClick={() => notify.info("User not implemented yet")}
          className={roundButton}
        >
          <UserIcon size={24} aria-hidden="true" />
        </button>
      </div>
    </header>
  );
}
