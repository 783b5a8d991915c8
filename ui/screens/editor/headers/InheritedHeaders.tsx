// The headers a request takes from its folders, under its own Headers table: greyed, each with
// the folder that sets it. Each can be switched off for this request alone; one the request
// overrides with a header of the same name says so, and its switch rests until that row goes.
import type { InheritedHeaderRow } from "../../../core";
import { RowSwitch } from "../keyvalue/RowSwitch";

export interface InheritedHeadersProps {
  rows: readonly InheritedHeaderRow[];
  /** Switches the named header on or off for this request; absent where it cannot be (a folder's view). */
  onSwitch?: (key: string, on: boolean) => void;
}

const cell = "border-gray-200 px-3 py-2 dark:border-gray-800";

export function InheritedHeaders({ rows, onSwitch }: InheritedHeadersProps) {
  if (rows.length === 0) return null;
  return (
    <div className="mt-4">
      <h4 className="mb-2 text-xs font-semibold text-gray-600 dark:text-gray-300">Inherited from folders</h4>
      <div className="overflow-hidden rounded-lg border border-gray-300 dark:border-gray-700">
        <table aria-label="Inherited headers" className="w-full table-fixed border-collapse text-sm">
          {/* The columns line up with the request's own table above. */}
          <colgroup>
            <col className="w-10" />
            <col />
            <col />
            <col className="w-10" />
          </colgroup>
          <thead className="sr-only">
            <tr>
              <th>On</th>
              <th>Key</th>
              <th>Value</th>
              <th>From</th>
            </tr>
          </thead>
          <tbody className="bg-gray-50 text-gray-500 dark:bg-gray-800/40 dark:text-gray-400">
            {rows.map((row, index) => {
              const struck = row.state === "sent" ? "" : "line-through";
              return (
                <tr
                  key={row.key.toLowerCase()}
                  className={index > 0 ? "border-t border-gray-200 dark:border-gray-800" : ""}
                >
                  <td className={`${cell} text-center`}>
                    <RowSwitch
                      label={`Send inherited ${row.key}`}
                      checked={row.state === "sent"}
                      disabled={!onSwitch || row.state === "overridden"}
                      onChange={(on) => onSwitch?.(row.key, on)}
                    />
                  </td>
                  <td className={`${cell} truncate border-l ${struck}`}>{row.key}</td>
                  <td className={`${cell} truncate border-l ${struck}`}>{row.value}</td>
                  {/* Wider than its column: the note runs back over the value's free end. */}
                  <td className={`${cell} relative overflow-visible p-0`}>
                    <span className="absolute top-1/2 right-2 -translate-y-1/2 rounded bg-gray-200 px-1.5 py-0.5 text-xs whitespace-nowrap text-gray-700 dark:bg-gray-700 dark:text-gray-200">
                      {row.state === "overridden" ? "overridden by this request" : `from ${row.folderName}`}
                    </span>
                  </td>
                </tr>
              );
            })}
          </tbody>
        </table>
      </div>
    </div>
  );
}
