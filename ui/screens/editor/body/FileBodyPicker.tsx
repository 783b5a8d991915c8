// The view of a "file" body: the chosen file's name and path and a button that opens the native
// dialog. Only the path is kept; the host reads the file when the request is sent, so a file of
// any size costs the page nothing and a file changed since it was chosen goes as it is then.

import { FileUp } from "lucide-react";
import { useState } from "react";
import { chooseBodyFile, fileBodyContentType, fileBodyName, notify } from "../../../core";

interface FileBodyPickerProps {
  /** The body text: the chosen file's absolute path, or anything else for none chosen yet. */
  path: string;
  onChange: (path: string) => void;
}

const button =
  "inline-flex items-center gap-2 rounded-lg border border-gray-300 px-3 py-1.5 text-sm font-medium text-gray-700 transition-colors hover:bg-gray-100 disabled:cursor-wait disabled:opacity-60 dark:border-gray-600 dark:text-gray-200 dark:hover:bg-gray-800";

export function FileBodyPicker({ path, onChange }: FileBodyPickerProps) {
  const [choosing, setChoosing] = useState(false);
  const chosen = path.trim().startsWith("/") ? path.trim() : null;

  const choose = async () => {
    setChoosing(true);
    try {
      const file = await chooseBodyFile();
      if (file) onChange(file.path);
    } catch (error) {
      notify.error("Could not choose the file", error instanceof Error ? error.message : String(error));
    } finally {
      setChoosing(false);
    }
  };

  return (
    <div className="flex flex-col gap-3 py-2 text-sm">
      <div className="flex items-center gap-3">
        <button type="button" className={button} onClick={() => void choose()} disabled={choosing}>
          <FileUp className="size-4" aria-hidden="true" />
          {chosen ? "Choose another file…" : "Choose file…"}
        </button>
        {chosen ? (
          <span className="min-w-0 truncate font-medium text-gray-900 dark:text-white" title={chosen}>
            {fileBodyName(chosen)}
          </span>
        ) : (
          <span className="text-gray-500 dark:text-gray-400">No file chosen</span>
        )}
      </div>
      {chosen && (
        <dl className="grid grid-cols-[auto_1fr] gap-x-3 gap-y-1 text-xs text-gray-600 dark:text-gray-400">
          <dt>Path</dt>
          <dd className="min-w-0 font-mono break-all">{chosen}</dd>
          <dt>Type</dt>
          <dd>
            {fileBodyContentType(chosen)}
            <span className="text-gray-500 dark:text-gray-500"> (a Content-Type header of your own wins)</span>
          </dd>
        </dl>
      )}
      <p className="text-xs text-gray-500 dark:text-gray-400">
        The file is read from disk when you press Send, as it is then.
      </p>
    </div>
  );
}
