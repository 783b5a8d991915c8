// The fields of the chosen authorization type, each edit handed up as a whole new auth.
import type { ApiKeyPlacement, RequestAuth } from '../../../core';
import { DropdownSelect } from '../../shared/DropdownSelect';
import { apiKeyPlacementOptions } from './authOptions';
import { authLabel } from './fieldStyles';
import { PlainField } from './PlainField';
import { SecretField } from './SecretField';

export interface AuthFieldsProps {
  auth: RequestAuth;
  setAuth: (auth: RequestAuth) => void;
}

const note = 'text-sm text-gray-500 dark:text-gray-400';

function PlacementPicker({ value, onChange }: { value: ApiKeyPlacement; onChange: (value: ApiKeyPlacement) => void }) {
  return (
    <div>
      <span className={authLabel}>Add to</span>
      <DropdownSelect
        value={value}
        onChange={(next) => onChange(next === 'query' ? 'query' : 'header')}
        options={apiKeyPlacementOptions}
        ariaLabel="Add to"
        className="w-48"
      />
    </div>
  );
}

export function AuthFields({ auth, setAuth }: AuthFieldsProps) {
  switch (auth.type) {
    case 'bearer':
      return (
        <>
          <SecretField label="Token" secretName="token" value={auth.token} onChange={(token) => setAuth({ ...auth, token })} />
          <p className={note}>Sent as the header Authorization: Bearer followed by the token.</p>
        </>
      );
    case 'basic':
      return (
        <>
          <PlainField label="Username" value={auth.username} onChange={(username) => setAuth({ ...auth, username })} />
          <SecretField
            label="Password"
            secretName="password"
            value={auth.password}
            onChange={(password) => setAuth({ ...auth, password })}
          />
          <p className={note}>Sent as the header Authorization: Basic with the username and password encoded.</p>
        </>
      );
    case 'apikey':
      return (
        <>
          <PlainField label="Key" placeholder="X-API-Key" value={auth.key} onChange={(key) => setAuth({ ...auth, key })} />
          <SecretField label="Value" secretName="value" value={auth.value} onChange={(value) => setAuth({ ...auth, value })} />
          <PlacementPicker value={auth.in} onChange={(placement) => setAuth({ ...auth, in: placement })} />
        </>
      );
    default:
      return <p className={note}>This request does not use any authorization.</p>;
  }
}
