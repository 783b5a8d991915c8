// Dynamic values (`{{$uuid}}`, `{{$timestamp}}`, …) are computed once per send: a request that
// names `{{$uuid}}` in its URL and again in its body sends the same id in both places, and the
// request that "Copy as cURL" shows is the one that is sent. One SendContext lives for one send.

import { newId } from "../ids";

/** Where a send context takes time and chance from; tests pass fixed ones. */
export interface SendContextSources {
  /** Milliseconds since the Unix epoch. */
  now?: () => number;
  /** A random v4 UUID in hyphenated form. */
  randomUUID?: () => string;
  /** A number in [0, 1), as Math.random gives. */
  random?: () => number;
}

const RANDOM_INT_MAX = 1000;

// Each dynamic name and the value it stands for. Aliases map to one entry, so `{{$guid}}` and
// `{{$uuid}}` in one request are the same id: collections made elsewhere use either spelling.
type DynamicKind = "uuid" | "timestamp" | "isoTimestamp" | "randomInt";

const DYNAMIC_NAMES: Record<string, DynamicKind> = {
  $uuid: "uuid",
  $guid: "uuid",
  $randomUUID: "uuid",
  $timestamp: "timestamp",
  $isoTimestamp: "isoTimestamp",
  $randomInt: "randomInt",
};

/** Whether a `$name` is one of the dynamic values the program computes. */
export function isKnownDynamicName(name: string): boolean {
  return Object.hasOwn(DYNAMIC_NAMES, name);
}

export class SendContext {
  private readonly now: () => number;
  private readonly randomUUID: () => string;
  private readonly random: () => number;
  private readonly computed = new Map<DynamicKind, string>();
  // One reading of the clock per send, so `{{$timestamp}}` and `{{$isoTimestamp}}` agree.
  private clockReading: number | undefined;

  constructor(sources: SendContextSources = {}) {
    this.now = sources.now ?? Date.now;
    this.randomUUID = sources.randomUUID ?? newId;
    this.random = sources.random ?? Math.random;
  }

  /** The value of a dynamic name for this send, or undefined for a name the program does not know. */
  dynamicValue(name: string): string | undefined {
    if (!isKnownDynamicName(name)) return undefined;
    const kind = DYNAMIC_NAMES[name];
    let value = this.computed.get(kind);
    if (value === undefined) {
      value = this.compute(kind);
      this.computed.set(kind, value);
    }
    return value;
  }

  private compute(kind: DynamicKind): string {
    switch (kind) {
      case "uuid":
        return this.randomUUID();
      case "timestamp":
        return String(Math.floor(this.clock() / 1000));
      case "isoTimestamp":
        return new Date(this.clock()).toISOString();
      case "randomInt":
        // 0 to 1000, both ends included.
        return String(Math.floor(this.random() * (RANDOM_INT_MAX + 1)));
    }
  }

  private clock(): number {
    this.clockReading ??= this.now();
    return this.clockReading;
  }
}
