// The Headers section. Rows switched on are sent in order; a name given twice goes once with its
// values joined. The body type's Content-Type and the authorization are added at send time
// unless a row here names the same header.
import type { KeyValueRow, VariableScope } from "../../../core";
import { KeyValueTable } from "../keyvalue/KeyValueTable";
import { SectionHeading } from "../SectionHeading";

export function HeadersSection({
  headers,
  setHeaders,
  scopes,
}: {
  headers: readonly KeyValueRow[];
  setHeaders: (rows: KeyValueRow[]) => void;
  scopes?: readonly VariableScope[];
}) {
  return (
    <section aria-label="Headers">
      <SectionHeading
        title="Headers"
        hint="A header set here wins over the Content-Type of the body and the authorization."
      />
      <KeyValueTable label="Headers" rows={headers} onChange={setHeaders} keyPlaceholder="Header" scopes={scopes} />
    </section>
  );
}
