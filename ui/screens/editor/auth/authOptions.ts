// The choices of the Authorization section's two pickers, in the order they are listed.
import type { DropdownOption } from "../../shared/DropdownSelect";

export const authTypeOptions: readonly DropdownOption[] = [
  { label: "No Auth", value: "none" },
  { label: "Bearer Token", value: "bearer" },
  { label: "Basic Auth", value: "basic" },
  { label: "API Key", value: "apikey" },
];

export const apiKeyPlacementOptions: readonly DropdownOption[] = [
  { label: "Header", value: "header" },
  { label: "Query Params", value: "query" },
];

/** The line under the type picker saying what the chosen type sends. */
export const authNotes: Readonly<Record<string, string>> = {
  none: "This request does not use any authorization.",
  bearer: "Sent as the header Authorization: Bearer <token>.",
  basic: "Sent as the header Authorization: Basic, with the credentials encoded.",
  apikey: "Sent as a header or a query parameter named by the key.",
};
