// The Headers section. Rows switched on are sent in order; a name given twice goes once with its
// values joined. The body type's Content-Type and the authorization are added at send time
// unless a row here names the same header. Below the rows come the headers the request's folders
// give it, which a row of the same name overrides and which can be switched off one by one.
import type { InheritedHeaderRow, KeyValueRow, VariableScope } from "../../../core";
import { KeyValueTable } from "../keyvalue/KeyValueTable";
import { SectionHeading } from "../SectionHeading";
import { InheritedHeaders } from "./InheritedHeaders";

export function HeadersSection({
  headers,
  setHeaders,
  scopes,
  inherited = [],
  onSwitchInherited,
}: {
  headers: readonly KeyValueRow[];
  setHeaders: (rows: KeyValueRow[]) => void;
  scopes?: readonly VariableScope[];
  inherited?: readonly InheritedHeaderRow[];
  onSwitchInherited?: (key: string, on: boolean) => void;
}) {
  return (
    <section aria-label="Headers">
      <SectionHeading
        title="Headers"
        hint="A header set here wins over one of the same name from a folder, the Content-Type of the body and the authorization."
      />
      <KeyValueTable label="Headers" rows={headers} onChange={setHeaders} keyPlaceholder="Header" scopes={scopes} />
      <InheritedHeaders rows={inherited} onSwitch={onSwitchInherited} />
    </section>
  );
}
