// The Params section: the URL's query as rows. The editor keeps rows and URL in step both ways;
// a row switched off stays here but leaves the URL.
import type { KeyValueRow, VariableScope } from "../../../core";
import { KeyValueTable } from "../keyvalue/KeyValueTable";
import { SectionHeading } from "../SectionHeading";

export function ParamsSection({
  params,
  setParams,
  scopes,
}: {
  params: readonly KeyValueRow[];
  setParams: (rows: KeyValueRow[]) => void;
  scopes?: readonly VariableScope[];
}) {
  return (
    <section aria-label="Query Params">
      <SectionHeading
        title="Query Params"
        hint="The query string of the URL, row by row. Rows switched off are kept but not sent."
      />
      <KeyValueTable label="Query params" rows={params} onChange={setParams} scopes={scopes} />
    </section>
  );
}
