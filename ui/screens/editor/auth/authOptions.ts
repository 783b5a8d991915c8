// The choices of the Authorization section's two pickers, in the order they are listed.
import type { Inheritance } from "../../../core";
import type { DropdownOption } from "../../shared/DropdownSelect";

export const authTypeOptions: readonly DropdownOption[] = [
  { label: "Inherit", value: "inherit" },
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
  none: "No authorization is sent, whatever the folders above set.",
  bearer: "Sent as the header Authorization: Bearer <token>.",
  basic: "Sent as the header Authorization: Basic, with the credentials encoded.",
  apikey: "Sent as a header or a query parameter named by the key.",
};

/** The line under the type picker for "Inherit": what the folders give, and from which one. */
export function inheritNote({ auth, authFrom }: Pick<Inheritance, "auth" | "authFrom">): string {
  if (authFrom === null) return "No folder above sets an authorization, so none is sent.";
  if (auth.type === "none") return `The folder "${authFrom}" sends no authorization.`;
  const label = authTypeOptions.find((option) => option.value === auth.type)?.label ?? auth.type;
  return `Uses ${label} from the folder "${authFrom}".`;
}
