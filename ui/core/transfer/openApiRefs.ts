// Local "$ref"s of an API description ("#/components/schemas/Pet"), followed with a guard: a
// reference that leads back to itself ends the chain instead of looping. References to other
// files are not fetched; they read as empty and are counted.

import { isObject, type JsonObject } from "./fieldReaders";

const MAX_CHAIN = 50;

export class RefResolver {
  /** How many references pointed outside the file. */
  external = 0;

  constructor(private readonly root: unknown) {}

  private pointer(ref: string): unknown {
    let node: unknown = this.root;
    for (const raw of ref.slice(2).split("/")) {
      const part = decodeURIComponent(raw.replace(/~1/g, "/").replace(/~0/g, "~"));
      if (!isObject(node) && !Array.isArray(node)) return undefined;
      node = (node as Record<string, unknown>)[part];
    }
    return node;
  }

  /** The value with its "$ref" chain followed; undefined for a broken, external or looping one. */
  resolve(value: unknown): unknown {
    let node = value;
    for (let hops = 0; isObject(node) && typeof node.$ref === "string"; hops++) {
      const ref = node.$ref;
      if (hops >= MAX_CHAIN) return undefined;
      if (ref === "#") return this.root;
      if (!ref.startsWith("#/")) {
        this.external++;
        return undefined;
      }
      node = this.pointer(ref);
    }
    return node;
  }

  object(value: unknown): JsonObject | undefined {
    const node = this.resolve(value);
    return isObject(node) ? node : undefined;
  }

  /** The name a schema reference gives, to guard against a schema containing itself. */
  static refOf(value: unknown): string | undefined {
    return isObject(value) && typeof value.$ref === "string" ? value.$ref : undefined;
  }
}
