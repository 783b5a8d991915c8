// How a request is sent beyond what it sends: its time limit, whether the server's certificate is
// checked and whether redirects are followed. Each comes from the application's settings unless
// the request sets its own (its override; null = use the application's). Whatever is stored, a
// send gets sound values: a damaged setting or override counts as absent, never as garbage.

import { defaultSettings, type SettingValue } from "../settings/defaultSettings";

export interface RequestSettingOverrides {
  /** Milliseconds for the whole call; 0 = no limit. */
  timeoutMs: number | null;
  verifyCertificates: boolean | null;
  followRedirects: boolean | null;
}

/** The make_http_request arguments a send from the editor always carries. */
export interface HttpSendOptions {
  timeoutMs: number;
  verifyCertificates: boolean;
  followRedirects: boolean;
  timing: true;
  /** Keep the raw body under this key (the request's id), for saving and previews. */
  keepAs?: string;
  /** A JSON body of at least this many bytes stays in the host as a tree (needs keepAs). */
  treeAbove?: number;
  /** Answer every header in arrival order too, repeats kept. */
  headerList?: true;
}

export const NO_OVERRIDES: RequestSettingOverrides = Object.freeze({
  timeoutMs: null,
  verifyCertificates: null,
  followRedirects: null,
});

/** The longest time limit, in ms: what the host's millisecond counter (a 32-bit long) holds. */
export const MAX_TIME_LIMIT_MS = 2_147_483_647;

/** A time limit the host takes: a whole number of ms from 0 (no limit) to MAX_TIME_LIMIT_MS. */
export function isTimeLimit(value: unknown): value is number {
  return typeof value === "number" && Number.isInteger(value) && value >= 0 && value <= MAX_TIME_LIMIT_MS;
}

type SettingsLike = Readonly<Record<string, SettingValue | undefined>>;

const flagOr = (value: unknown, fallback: boolean) => (typeof value === "boolean" ? value : fallback);

/** The application's own values for the three, each damaged one replaced by its built-in value. */
export function appSendSettings(settings: SettingsLike): Omit<HttpSendOptions, "timing"> {
  return {
    timeoutMs: isTimeLimit(settings.request_timeout) ? settings.request_timeout : defaultSettings.request_timeout,
    verifyCertificates: flagOr(settings.ssl_verification, defaultSettings.ssl_verification),
    followRedirects: flagOr(settings.follow_redirects, defaultSettings.follow_redirects),
  };
}

/** What a send passes to make_http_request: each override that is set and sound beats the setting. */
export function sendOptions(
  settings: SettingsLike,
  overrides?: Partial<RequestSettingOverrides> | null,
): HttpSendOptions {
  const app = appSendSettings(settings);
  return {
    timeoutMs: isTimeLimit(overrides?.timeoutMs) ? overrides.timeoutMs : app.timeoutMs,
    verifyCertificates: flagOr(overrides?.verifyCertificates, app.verifyCertificates),
    followRedirects: flagOr(overrides?.followRedirects, app.followRedirects),
    timing: true,
  };
}

/** The overrides with every unsound value taken as "use the application's setting". */
export function soundOverrides(
  overrides: Partial<RequestSettingOverrides> | null | undefined,
): RequestSettingOverrides {
  return {
    timeoutMs: isTimeLimit(overrides?.timeoutMs) ? overrides.timeoutMs : null,
    verifyCertificates: typeof overrides?.verifyCertificates === "boolean" ? overrides.verifyCertificates : null,
    followRedirects: typeof overrides?.followRedirects === "boolean" ? overrides.followRedirects : null,
  };
}

export function hasOverrides(overrides: RequestSettingOverrides | undefined): boolean {
  return (
    overrides !== undefined &&
    (overrides.timeoutMs !== null || overrides.verifyCertificates !== null || overrides.followRedirects !== null)
  );
}

export function sameOverrides(a: RequestSettingOverrides, b: RequestSettingOverrides): boolean {
  return (
    a.timeoutMs === b.timeoutMs &&
    a.verifyCertificates === b.verifyCertificates &&
    a.followRedirects === b.followRedirects
  );
}

// The requests table keeps them as timeout_ms (integer ms) and verify_certificates,
// follow_redirects (0/1), NULL where the application's setting holds.

export interface StoredOverrideColumns {
  timeout_ms?: unknown;
  verify_certificates?: unknown;
  follow_redirects?: unknown;
}

const storedFlag = (value: unknown): boolean | null => (value === 1 ? true : value === 0 ? false : null);

/** A row's columns as overrides; a value that is not what the columns hold counts as NULL. */
export function overridesFromColumns(row: StoredOverrideColumns): RequestSettingOverrides {
  return {
    timeoutMs: isTimeLimit(row.timeout_ms) ? row.timeout_ms : null,
    verifyCertificates: storedFlag(row.verify_certificates),
    followRedirects: storedFlag(row.follow_redirects),
  };
}

const flagColumn = (value: boolean | null) => (value === null ? null : value ? 1 : 0);

/** The column values [timeout_ms, verify_certificates, follow_redirects] of the overrides. */
export function overrideColumns(
  overrides: RequestSettingOverrides | undefined,
): [number | null, 0 | 1 | null, 0 | 1 | null] {
  const sound = soundOverrides(overrides);
  return [sound.timeoutMs, flagColumn(sound.verifyCertificates), flagColumn(sound.followRedirects)];
}
