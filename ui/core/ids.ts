// Identifiers and times that the interface creates: random v4 UUIDs in hyphenated form and
// ISO-8601 UTC times with milliseconds.

export function newId(): string {
  return crypto.randomUUID();
}

export function nowIso(): string {
  return new Date().toISOString();
}
