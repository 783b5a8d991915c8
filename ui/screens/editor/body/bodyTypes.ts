// The body types a request can have, in the order the radio group shows them. `id` is what the
// request stores as its body type.

import type { BodyType } from "../../../core";

export interface BodyTypeOption {
  id: BodyType;
  label: string;
}

export const bodyTypes: readonly BodyTypeOption[] = [
  { id: "none", label: "None" },
  { id: "json", label: "JSON" },
  { id: "form-data", label: "Form Data" },
  { id: "x-www-form-urlencoded", label: "x-www-form-urlencoded" },
  { id: "raw", label: "Raw" },
  { id: "file", label: "File" },
];
