// Where an API key goes: a header or a query parameter.
import type { ApiKeyPlacement } from "../../../core";
import { DropdownSelect } from "../../shared/DropdownSelect";
import { apiKeyPlacementOptions } from "./authOptions";
import { authLabel } from "./fieldStyles";

export function PlacementPicker({
  value,
  onChange,
}: {
  value: ApiKeyPlacement;
  onChange: (value: ApiKeyPlacement) => void;
}) {
  return (
    <div>
      <span className={authLabel}>Add to</span>
      <DropdownSelect
        value={value}
        onChange={(next) => onChange(next === "query" ? "query" : "header")}
        options={apiKeyPlacementOptions}
        ariaLabel="Add to"
        className="w-full"
      />
    </div>
  );
}
