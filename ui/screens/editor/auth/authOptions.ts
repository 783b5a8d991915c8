// The choices of the Authorization section's two pickers, in the order they are listed.
import type { DropdownOption } from '../../shared/DropdownSelect';

export const authTypeOptions: readonly DropdownOption[] = [
  { label: 'No Auth', value: 'none' },
  { label: 'Bearer Token', value: 'bearer' },
  { label: 'Basic Auth', value: 'basic' },
  { label: 'API Key', value: 'apikey' },
];

export const apiKeyPlacementOptions: readonly DropdownOption[] = [
  { label: 'Header', value: 'header' },
  { label: 'Query Params', value: 'query' },
];
