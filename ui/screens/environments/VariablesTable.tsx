// The rows of one variables table: per row an on/off box, the key, the value, a "secret" box and
// a delete button, then one empty row that becomes a real row as soon as something is typed into
// it (as in the request editor's KeyValueTable, whose look and RowSwitch it shares). A secret
// row's value is a password field, masked until its own Show button is pressed; the masking is
// per row and is forgotten with the dialog, so a value shown once is not left on screen.
// It has its own component rather than being another mode of KeyValueTable: the extra column
// and the masked field change every row, and the request tables have neither.
import { useState } from "react";
import type { VariableRow } from "../../core";
import { RowSwitch } from "../editor/keyvalue/RowSwitch";
import { DeleteIcon, HideSecretIcon, ShowSecretIcon } from "../shared/icons";

export interface VariablesTableProps {
  /** Accessible name of the table, e.g. "Variables of Staging". */
  label: string;
  rows: readonly VariableRow[];
  onChange: (rows: VariableRow[]) => void;
  /** Rows shown but not editable: no empty row, no delete, switches fixed. */
  readOnly?: boolean;
}

// The dialog is gray-800 in the dark theme, where the request tables' gray-800 lines would vanish.
const cell = "border-gray-200 p-0 dark:border-gray-700";
const fieldLook =
  "block w-full min-w-0 bg-transparent px-3 py-2 text-sm outline-none focus:bg-white focus:ring-2 focus:ring-blue-500 focus:ring-inset dark:focus:bg-gray-900";
const onText = "text-gray-800 dark:text-gray-200";
// Dimmer than a row that is on, yet still at 4.5:1: a row switched off can still be edited.
const offText = "text-gray-500 dark:text-gray-400";
const headCell = "border-l border-gray-200 px-3 py-2 dark:border-gray-700";
const iconButton =
  "rounded p-1 align-middle text-gray-500 transition-colors hover:bg-gray-100 focus-visible:ring-2 focus-visible:ring-blue-500 focus-visible:outline-none dark:text-gray-400 dark:hover:bg-gray-800";

function changed(rows: readonly VariableRow[], index: number, changes: Partial<VariableRow>): VariableRow[] {
  return rows.map((row, at) => (at === index ? { ...row, ...changes } : row));
}

export function VariablesTable({ label, rows, onChange, readOnly = false }: VariablesTableProps) {
  // Positions of the secret rows whose value is shown in the clear.
  const [shownValues, setShownValues] = useState<ReadonlySet<number>>(new Set());
  const toggleShown = (index: number) =>
    setShownValues((current) => {
      const next = new Set(current);
      if (!next.delete(index)) next.add(index);
      return next;
    });
  const remove = (index: number) => {
    // Positions after the removed row move up by one; their Show state moves with them.
    setShownValues((current) => new Set([...current].filter((i) => i !== index).map((i) => (i > index ? i - 1 : i))));
    onChange(rows.filter((_, at) => at !== index));
  };

  const shown: Array<VariableRow | null> = readOnly ? [...rows] : [...rows, null];
  return (
    <div className="overflow-hidden rounded-lg border border-gray-500 dark:border-gray-500">
      <table aria-label={label} className="w-full table-fixed border-collapse">
        <thead className="bg-gray-50 text-left text-xs font-medium text-gray-600 dark:bg-gray-900/40 dark:text-gray-300">
          <tr>
            <th className="w-10 px-3 py-2">
              <span className="sr-only">On</span>
            </th>
            <th className={`${headCell} w-[35%]`}>Key</th>
            <th className={headCell}>Value</th>
            <th className={`${headCell} w-20 text-center`}>Secret</th>
            <th className="w-10 px-3 py-2">
              <span className="sr-only">Delete</span>
            </th>
          </tr>
        </thead>
        <tbody>
          {shown.map((row, index) => {
            const n = index + 1;
            const text = row === null || row.enabled ? onText : offText;
            const edit = (changes: Partial<VariableRow>) =>
              onChange(
                row === null
                  ? [...rows, { key: "", value: "", enabled: true, secret: false, ...changes }]
                  : changed(rows, index, changes),
              );
            const masked = row?.secret === true && !shownValues.has(index);
            return (
              <tr key={index} className="border-t border-gray-200 dark:border-gray-700">
                <td className={`${cell} text-center`}>
                  {row !== null && (
                    <RowSwitch
                      label={`Use row ${n}`}
                      checked={row.enabled}
                      disabled={readOnly}
                      onChange={(enabled) => edit({ enabled })}
                    />
                  )}
                </td>
                <td className={`${cell} border-l`}>
                  <input
                    type="text"
                    aria-label={row === null ? "New key" : `Key ${n}`}
                    placeholder="Name"
                    value={row?.key ?? ""}
                    readOnly={readOnly}
                    onChange={(event) => edit({ key: event.target.value })}
                    spellCheck={false}
                    autoComplete="off"
                    className={`${fieldLook} ${text}`}
                  />
                </td>
                <td className={`${cell} border-l`}>
                  <div className="flex items-center">
                    <input
                      type={masked ? "password" : "text"}
                      aria-label={row === null ? "New value" : `Value ${n}`}
                      placeholder="Value"
                      value={row?.value ?? ""}
                      readOnly={readOnly}
                      onChange={(event) => edit({ value: event.target.value })}
                      spellCheck={false}
                      // A password manager has nothing to offer for, nor to keep of, these fields.
                      autoComplete={row?.secret ? "new-password" : "off"}
                      className={`${fieldLook} ${text}`}
                    />
                    {row?.secret && (
                      <button
                        type="button"
                        aria-label={masked ? `Show value ${n}` : `Hide value ${n}`}
                        title={masked ? "Show value" : "Hide value"}
                        onClick={() => toggleShown(index)}
                        className={`${iconButton} mr-1 shrink-0`}
                      >
                        {masked ? (
                          <ShowSecretIcon size={14} aria-hidden="true" />
                        ) : (
                          <HideSecretIcon size={14} aria-hidden="true" />
                        )}
                      </button>
                    )}
                  </div>
                </td>
                <td className={`${cell} border-l text-center`}>
                  {row !== null && (
                    <RowSwitch
                      label={`Secret row ${n}`}
                      checked={row.secret === true}
                      disabled={readOnly}
                      onChange={(secret) => edit({ secret })}
                    />
                  )}
                </td>
                <td className={`${cell} text-center`}>
                  {row !== null && !readOnly && (
                    <button
                      type="button"
                      aria-label={`Delete row ${n}`}
                      title="Delete row"
                      onClick={() => remove(index)}
                      className={`${iconButton} hover:text-red-600 dark:hover:text-red-400`}
                    >
                      <DeleteIcon size={14} aria-hidden="true" />
                    </button>
                  )}
                </td>
              </tr>
            );
          })}
        </tbody>
      </table>
    </div>
  );
}
