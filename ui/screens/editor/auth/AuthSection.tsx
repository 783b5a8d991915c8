// The Authorization section: at the left the type picker (and, for an API key, where it goes)
// with a line saying what will be sent; at the right the type's fields. The auth is laid on the
// request only when it is sent, never written into the Headers rows. "Inherit" takes the auth of
// the nearest folder that sets one, and the line under the picker says which. Switching type and back
// brings the values typed for that type back while the editor is open.
import { useRef } from "react";
import {
  AUTH_TYPES,
  emptyAuth,
  NO_INHERITANCE,
  type AuthType,
  type Inheritance,
  type RequestAuth,
  type VariableScope,
} from "../../../core";
import { DropdownSelect } from "../../shared/DropdownSelect";
import { SectionHeading } from "../SectionHeading";
import { AuthFields } from "./AuthFields";
import { authNotes, authTypeOptions, inheritNote } from "./authOptions";
import { authLabel } from "./fieldStyles";
import { PlacementPicker } from "./PlacementPicker";

export interface AuthSectionProps {
  auth: RequestAuth;
  setAuth: (auth: RequestAuth) => void;
  scopes?: readonly VariableScope[];
  /** What "Inherit" would take from the folders above. */
  inheritance?: Pick<Inheritance, "auth" | "authFrom">;
}

function isAuthType(value: string): value is AuthType {
  return (AUTH_TYPES as readonly string[]).includes(value);
}

export function AuthSection({ auth, setAuth, scopes, inheritance = NO_INHERITANCE }: AuthSectionProps) {
  const typedBefore = useRef(new Map<AuthType, RequestAuth>());

  const chooseType = (type: string) => {
    if (!isAuthType(type) || type === auth.type) return;
    typedBefore.current.set(auth.type, auth);
    setAuth(typedBefore.current.get(type) ?? emptyAuth(type));
  };

  return (
    <section aria-label="Authorization">
      <SectionHeading title="Authorization" />
      <div className="flex flex-wrap gap-x-8 gap-y-4">
        <div className="flex w-56 flex-col gap-3">
          <div>
            <span className={authLabel}>Type</span>
            <DropdownSelect
              value={auth.type}
              onChange={chooseType}
              options={authTypeOptions}
              ariaLabel="Auth type"
              className="w-full"
            />
          </div>
          {auth.type === "apikey" && (
            <PlacementPicker value={auth.in} onChange={(placement) => setAuth({ ...auth, in: placement })} />
          )}
          <p className="text-xs text-gray-500 dark:text-gray-400">
            {auth.type === "inherit" ? inheritNote(inheritance) : authNotes[auth.type]}
          </p>
        </div>
        {/* Keyed by type, so a secret shown for one type starts masked again for another. */}
        <div className="flex max-w-md min-w-64 flex-1 flex-col gap-3">
          <AuthFields key={auth.type} auth={auth} setAuth={setAuth} scopes={scopes} />
        </div>
      </div>
    </section>
  );
}
