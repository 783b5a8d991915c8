import { FileDown } from "lucide-react";
import type { HttpResponse } from "../../core";
import { useSaveResponse, type SaveSource } from "./useSaveResponse";

interface SaveResponseButtonProps {
  response: HttpResponse;
  source: SaveSource;
  /** Shown as text beside the icon (the binary body's notice); the bar's button is the icon alone. */
  label?: string;
}

export function SaveResponseButton({ response, source, label }: SaveResponseButtonProps) {
  const { save, refused } = useSaveResponse(response, source);
  const title = refused ?? "Save response";
  return (
    <button
      type="button"
      title={title}
      aria-label={label ? undefined : "Save response"}
      disabled={refused !== null}
      onClick={() => void save()}
      className={
        label
          ? "flex items-center gap-1.5 rounded-md border border-gray-300 px-3 py-1 font-sans text-xs font-medium text-gray-700 transition-colors hover:bg-gray-100 disabled:cursor-not-allowed disabled:opacity-60 dark:border-gray-600 dark:text-gray-200 dark:hover:bg-gray-800"
          : "text-gray-500 transition-colors hover:text-blue-600 disabled:cursor-not-allowed disabled:opacity-50 dark:text-gray-400 dark:hover:text-blue-400"
      }
    >
      <FileDown size={14} aria-hidden="true" />
      {label}
    </button>
  );
}
