// The text fields of the chosen authorization type, each edit handed up as a whole new auth.
import type { RequestAuth, VariableScope } from "../../../core";
import { PlainField } from "./PlainField";
import { SecretField } from "./SecretField";

export interface AuthFieldsProps {
  auth: RequestAuth;
  setAuth: (auth: RequestAuth) => void;
  /** What `{{name}}` in the plain fields resolves against; the masked fields are not coloured. */
  scopes?: readonly VariableScope[];
}

export function AuthFields({ auth, setAuth, scopes }: AuthFieldsProps) {
  switch (auth.type) {
    case "bearer":
      return (
        <SecretField
          label="Token"
          secretName="token"
          value={auth.token}
          onChange={(token) => setAuth({ ...auth, token })}
        />
      );
    case "basic":
      return (
        <>
          <PlainField
            scopes={scopes}
            label="Username"
            value={auth.username}
            onChange={(username) => setAuth({ ...auth, username })}
          />
          <SecretField
            label="Password"
            secretName="password"
            value={auth.password}
            onChange={(password) => setAuth({ ...auth, password })}
          />
        </>
      );
    case "apikey":
      return (
        <>
          <PlainField
            scopes={scopes}
            label="Key"
            placeholder="X-API-Key"
            value={auth.key}
            onChange={(key) => setAuth({ ...auth, key })}
          />
          <SecretField
            label="Value"
            secretName="value"
            value={auth.value}
            onChange={(value) => setAuth({ ...auth, value })}
          />
        </>
      );
    default:
      return null;
  }
}
