// The table behind Params, Headers and the form bodies: per row an on/off box, the key, the
// value and a delete button, then one empty row that turns into a real row as soon as something
// is typed into it. Rows are keyed by position, so the empty row's fields are the very fields of
// the row it becomes and the caret stays where the user is typing. Keys and values colour their
// `{{name}}` tokens and explain them on hover.
import type { KeyValueRow, VariableScope } from "../../../core";
import { DeleteIcon } from "../../shared/icons";
import { NO_SCOPES } from "../../shared/variables/noScopes";
import { VariableInput } from "../../shared/variables/VariableInput";
import { withNewRow, withoutRow, withRowChanged } from "./rowEdits";
import { RowSwitch } from "./RowSwitch";

export interface KeyValueTableProps {
  /** Accessible name of the table, e.g. "Headers". */
  label: string;
  rows: readonly KeyValueRow[];
  onChange: (rows: KeyValueRow[]) => void;
  keyPlaceholder?: string;
  valuePlaceholder?: string;
  /** The variables `{{name}}` in a key or value resolves against. */
  scopes?: readonly VariableScope[];
}

const cell = "border-gray-200 p-0 dark:border-gray-800";
const fieldLook =
  "block w-full bg-transparent px-3 py-2 text-sm outline-none focus:bg-white focus:ring-2 focus:ring-blue-500 focus:ring-inset dark:focus:bg-gray-900";
const onText = "text-gray-800 dark:text-gray-200";
// Dimmer than a row that is on, yet still at 4.5:1: a row switched off can still be edited.
const offText = "text-gray-500 dark:text-gray-400";

export function KeyValueTable({
  label,
  rows,
  onChange,
  keyPlaceholder = "Key",
  valuePlaceholder = "Value",
  scopes = NO_SCOPES,
}: KeyValueTableProps) {
  // The empty last row is drawn after the real ones and is not part of `rows`.
  const shown = [...rows, null];
  return (
    <div className="overflow-hidden rounded-lg border border-gray-500 dark:border-gray-500">
      <table aria-label={label} className="w-full table-fixed border-collapse">
        <thead className="bg-gray-50 text-left text-xs font-medium text-gray-500 dark:bg-gray-800/50 dark:text-gray-400">
          <tr>
            <th className="w-10 px-3 py-2">
              <span className="sr-only">On</span>
            </th>
            <th className="border-l border-gray-200 px-3 py-2 dark:border-gray-800">Key</th>
            <th className="border-l border-gray-200 px-3 py-2 dark:border-gray-800">Value</th>
            <th className="w-10 px-3 py-2">
              <span className="sr-only">Delete</span>
            </th>
          </tr>
        </thead>
        <tbody>
          {shown.map((row, index) => {
            const n = index + 1;
            const text = row === null || row.active ? onText : offText;
            const edit = (changes: Partial<KeyValueRow>) =>
              onChange(row === null ? withNewRow(rows, changes) : withRowChanged(rows, index, changes));
            return (
              <tr key={index} className="border-t border-gray-200 dark:border-gray-800">
                <td className={`${cell} text-center`}>
                  {row !== null && (
                    <RowSwitch label={`Use row ${n}`} checked={row.active} onChange={(active) => edit({ active })} />
                  )}
                </td>
                <CellInput
                  label={row === null ? "New key" : `Key ${n}`}
                  placeholder={keyPlaceholder}
                  value={row?.key ?? ""}
                  onChange={(key) => edit({ key })}
                  text={text}
                  scopes={scopes}
                />
                <CellInput
                  label={row === null ? "New value" : `Value ${n}`}
                  placeholder={valuePlaceholder}
                  value={row?.value ?? ""}
                  onChange={(value) => edit({ value })}
                  text={text}
                  scopes={scopes}
                />
                <td className={`${cell} text-center`}>
                  {row !== null && (
                    <button
                      type="button"
                      aria-label={`Delete row ${n}`}
                      title="Delete row"
                      onClick={() => onChange(withoutRow(rows, index))}
                      className="rounded p-1 align-middle text-gray-400 transition-colors hover:bg-gray-100 hover:text-red-500 dark:text-gray-500 dark:hover:bg-gray-800 dark:hover:text-red-400"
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

interface CellInputProps {
  label: string;
  placeholder: string;
  value: string;
  onChange: (value: string) => void;
  /** The text colour: dimmed for a row switched off. */
  text: string;
  scopes: readonly VariableScope[];
}

/** The key or the value of a row: a borderless field filling its cell. */
function CellInput({ label, placeholder, value, onChange, text, scopes }: CellInputProps) {
  return (
    <td className={`${cell} border-l`}>
      <VariableInput
        scopes={scopes}
        aria-label={label}
        placeholder={placeholder}
        value={value}
        onChange={(event) => onChange(event.target.value)}
        spellCheck={false}
        autoComplete="off"
        className={`${fieldLook} ${text}`}
      />
    </td>
  );
}
