// The Authorization section: the type picker and the chosen type's fields. The auth is laid on
// the request only when it is sent, never written into the Headers rows. Switching type and back
// brings the values typed for that type back while the editor is open.
import { useRef } from 'react';
import { AUTH_TYPES, emptyAuth, type AuthType, type RequestAuth } from '../../../core';
import { DropdownSelect } from '../../shared/DropdownSelect';
import { SectionHeading } from '../SectionHeading';
import { AuthFields } from './AuthFields';
import { authTypeOptions } from './authOptions';
import { authLabel } from './fieldStyles';

export interface AuthSectionProps {
  auth: RequestAuth;
  setAuth: (auth: RequestAuth) => void;
}

function isAuthType(value: string): value is AuthType {
  return (AUTH_TYPES as readonly string[]).includes(value);
}

export function AuthSection({ auth, setAuth }: AuthSectionProps) {
  const typedBefore = useRef(new Map<AuthType, RequestAuth>());

  const chooseType = (type: string) => {
    if (!isAuthType(type) || type === auth.type) return;
    typedBefore.current.set(auth.type, auth);
    setAuth(typedBefore.current.get(type) ?? emptyAuth(type));
  };

  return (
    <section aria-label="Authorization">
      <SectionHeading title="Authorization" />
      <div className="flex max-w-md flex-col gap-4">
        <div>
          <span className={authLabel}>Type</span>
          <DropdownSelect value={auth.type} onChange={chooseType} options={authTypeOptions} ariaLabel="Auth type" className="w-48" />
        </div>
        {/* Keyed by type, so a secret shown for one type starts masked again for another. */}
        <AuthFields key={auth.type} auth={auth} setAuth={setAuth} />
      </div>
    </section>
  );
}
