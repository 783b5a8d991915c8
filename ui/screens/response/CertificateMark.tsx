// The mark beside the status of a response got without checking the server's certificate: the
// connection was encrypted, but nothing proved whom it was with.
import { WarningIcon } from "../shared/icons";

export const CERTIFICATE_NOT_VERIFIED_TEXT = "certificate not verified";
export const CERTIFICATE_NOT_VERIFIED_TITLE =
  "This response came over https without a check of the server's certificate or host name (certificate verification is off for this request), so the server may not be who it claims to be.";

export function CertificateMark() {
  return (
    <span
      title={CERTIFICATE_NOT_VERIFIED_TITLE}
      className="inline-flex items-center gap-1 rounded border border-amber-500 bg-amber-50 px-1.5 py-0.5 text-xs font-medium text-amber-800 dark:border-amber-400 dark:bg-amber-900/30 dark:text-amber-300"
    >
      <WarningIcon size={12} aria-hidden="true" />
      {CERTIFICATE_NOT_VERIFIED_TEXT}
    </span>
  );
}
