// Variables come in ordered scopes: the project's base variables first, then the active
// environment, then the request's folders from the outermost in. A later scope wins: the chosen
// environment overrides the general values, and a value set on a folder, closest to the request,
// overrides both for the requests inside it.

/** A row of a variables table as the user keeps it. */
export interface VariableRow {
  key: string;
  value: string;
  /** A row switched off stays in its table but takes no part in any request. */
  enabled: boolean;
  /** Masked in every view; the value itself resolves like any other. */
  secret?: boolean;
}

/** One table of variables and the name the user knows it by. */
export interface VariableScope {
  /** "Base", a folder's name or an environment's name: shown where a value comes from. */
  source: string;
  variables: readonly VariableRow[];
}

/** The value a name resolves to before its own `{{…}}` are resolved, and where it comes from. */
export interface ScopedValue {
  value: string;
  source: string;
  secret: boolean;
}

// Every field's colouring and each send resolve against the same list of scopes (the store's
// snapshot, never changed in place), so the merged table is worked out once per list.
const merged = new WeakMap<readonly VariableScope[], ReadonlyMap<string, ScopedValue>>();

/**
 * The one value each name has across the scopes: within a table only switched-on rows count and
 * the last of duplicate keys wins (as it would if the table were read top to bottom); across
 * tables the later scope wins. Keys are taken without surrounding blanks, since `{{ host }}`
 * means "host" and a stray space typed after a key is invisible in the table.
 */
export function effectiveVariables(scopes: readonly VariableScope[]): ReadonlyMap<string, ScopedValue> {
  let values = merged.get(scopes);
  if (values) return values;
  const built = new Map<string, ScopedValue>();
  for (const scope of scopes) {
    for (const row of scope.variables) {
      const key = row.key.trim();
      if (!row.enabled || key === "") continue;
      built.set(key, { value: row.value, source: scope.source, secret: row.secret === true });
    }
  }
  values = built;
  merged.set(scopes, values);
  return values;
}
