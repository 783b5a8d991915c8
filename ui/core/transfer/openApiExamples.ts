// An example body for an operation: the example the description gives (on the media type, among
// its examples, or on the schema), else one put together from the schema's own examples,
// defaults and types. Schemas may refer to themselves and real ones are large, so building stops
// at a depth and a size, and a schema already being built is not entered again.

import { isObject, type JsonObject } from "./fieldReaders";
import { RefResolver } from "./openApiRefs";

const MAX_DEPTH = 8;
const MAX_NODES = 2000;

export function givenExample(holder: JsonObject | undefined, refs: RefResolver): unknown {
  if (!holder) return undefined;
  if (holder.example !== undefined) return holder.example;
  if (isObject(holder.examples)) {
    for (const entry of Object.values(holder.examples)) {
      const example = refs.object(entry);
      if (example && example.value !== undefined) return example.value;
    }
  }
  // Swagger 2.0 puts examples by media type: {"application/json": {...}}.
  return undefined;
}

class SchemaExample {
  private nodes = 0;
  private readonly building = new Set<string>();

  constructor(private readonly refs: RefResolver) {}

  build(schemaValue: unknown, depth: number): unknown {
    if (++this.nodes > MAX_NODES || depth > MAX_DEPTH) return undefined;
    const ref = RefResolver.refOf(schemaValue);
    if (ref !== undefined) {
      if (this.building.has(ref)) return undefined;
      this.building.add(ref);
      try {
        return this.build(this.refs.resolve(schemaValue), depth);
      } finally {
        this.building.delete(ref);
      }
    }
    if (!isObject(schemaValue)) return undefined;
    const schema = schemaValue;
    if (schema.example !== undefined) return schema.example;
    if (Array.isArray(schema.examples) && schema.examples.length > 0) return schema.examples[0];
    if (schema.default !== undefined) return schema.default;
    if (Array.isArray(schema.enum) && schema.enum.length > 0) return schema.enum[0];
    if (schema.const !== undefined) return schema.const;
    if (Array.isArray(schema.allOf)) {
      const merged: Record<string, unknown> = {};
      let any = false;
      for (const part of schema.allOf) {
        const value = this.build(part, depth + 1);
        if (isObject(value)) Object.assign(merged, value);
        else if (value !== undefined) return value;
        any ||= value !== undefined;
      }
      if (any) return merged;
    }
    for (const choice of ["oneOf", "anyOf"] as const) {
      const options = schema[choice];
      if (Array.isArray(options) && options.length > 0) return this.build(options[0], depth + 1);
    }
    const type = Array.isArray(schema.type) ? schema.type.find((t) => t !== "null") : schema.type;
    if (type === "object" || isObject(schema.properties)) {
      const out: Record<string, unknown> = {};
      if (isObject(schema.properties))
        for (const [name, property] of Object.entries(schema.properties)) {
          const resolved = this.refs.object(property);
          if (resolved?.readOnly === true) continue;
          const value = this.build(property, depth + 1);
          if (value !== undefined) out[name] = value;
        }
      return out;
    }
    if (type === "array") {
      const item = this.build(schema.items, depth + 1);
      return item === undefined ? [] : [item];
    }
    if (type === "integer" || type === "number") return 0;
    if (type === "boolean") return false;
    if (type === "string") return "";
    return undefined;
  }
}

export function schemaExample(schema: unknown, refs: RefResolver): unknown {
  return new SchemaExample(refs).build(schema, 0);
}

/** A value as a field's text: text as it is, anything else as JSON. */
export function exampleText(value: unknown): string {
  if (value === undefined || value === null) return "";
  return typeof value === "string" ? value : JSON.stringify(value);
}
