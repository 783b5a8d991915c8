// Turns a command's arguments into the JSON text the host receives, refusing values that JSON
// cannot carry faithfully. The web view would otherwise drop the message and leave the caller's
// promise pending forever, or silently send something other than what the caller meant.

export type JsonValue = null | boolean | number | string | JsonValue[] | { [key: string]: JsonValue };

class Unsendable extends Error {}

function refuse(what: string): never {
  throw new Unsendable(what);
}

// Called by JSON.stringify for every value; `this` is the object or list that holds it.
function checkValue(this: unknown, _key: string, value: unknown): unknown {
  switch (typeof value) {
    case "function":
      refuse("a function");
    case "symbol":
      refuse("a symbol");
    case "bigint":
      refuse("a BigInt");
    case "number":
      if (!Number.isFinite(value)) refuse("a non-finite number");
      return value;
    case "undefined":
      // An undefined property is simply absent, as optional arguments may be; inside a list it
      // would turn into null and shift what the host binds.
      if (Array.isArray(this)) refuse("undefined inside a list");
      return value;
    default:
      return value;
  }
}

/** The message text {cmd, args} for the host; throws a descriptive string when it cannot be built. */
export function serializeCommand(cmd: string, args: unknown): string {
  if (typeof cmd !== "string" || cmd === "") {
    throw "cannot send a command without a name";
  }
  if (args === null || typeof args !== "object" || Array.isArray(args)) {
    throw `cannot send command ${cmd}: its arguments must be an object`;
  }
  try {
    return JSON.stringify({ cmd, args }, checkValue);
  } catch (error) {
    const what = error instanceof Unsendable ? error.message : "a cyclic value";
    throw `cannot send command ${cmd}: its arguments hold ${what}`;
  }
}
