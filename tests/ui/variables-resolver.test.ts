// @vitest-environment node
// `{{name}}` resolution over ordered scopes: precedence, nesting, cycles and the depth limit,
// text that only looks like a variable, unknown names, dynamic values computed once per send,
// and the token list the editor colours from.

import { describe, expect, it } from "vitest";
import {
  MAX_VARIABLE_DEPTH,
  SendContext,
  TemplateResolver,
  VariableError,
  findTemplateTokens,
  isVariableName,
  listVariableTokens,
  resolveTemplate,
  type VariableRow,
  type VariableScope,
  type VariableToken,
} from "../../ui/core";

const on = (key: string, value: string, secret = false): VariableRow => ({ key, value, enabled: true, secret });
const off = (key: string, value: string): VariableRow => ({ key, value, enabled: false });
const scope = (source: string, ...variables: VariableRow[]): VariableScope => ({ source, variables });
const base = (...variables: VariableRow[]) => scope("Base", ...variables);

/** Variables v1 → v2 → … → v<length>, the last one plain text. */
function chainOf(length: number): VariableScope {
  const rows = Array.from({ length }, (_, i) => on(`v${i + 1}`, i + 1 < length ? `{{v${i + 2}}}` : "end"));
  return base(...rows);
}
const chainNames = (length: number) => Array.from({ length }, (_, i) => `v${i + 1}`);

const FIXED_UUID = "0b8e3f8a-5d2c-4f1e-9a7b-3c6d2e1f0a9b";
const fixedSources = { now: () => 1_700_000_000_500, randomUUID: () => FIXED_UUID, random: () => 0.5 };

describe("resolving a text over scopes", () => {
  it.each<[string, VariableScope[], string, string, string[]]>([
    ["a base variable", [base(on("host", "api.test"))], "https://{{host}}/v1", "https://api.test/v1", []],
    [
      "the environment wins over the base",
      [base(on("host", "localhost")), scope("Staging", on("host", "staging.test"))],
      "{{host}}",
      "staging.test",
      [],
    ],
    [
      "the later of three scopes wins, an earlier one fills the gaps",
      [
        base(on("host", "b"), on("port", "80"), on("path", "p")),
        scope("Users folder", on("host", "f"), on("port", "8080")),
        scope("Production", on("host", "e")),
      ],
      "{{host}}:{{port}}/{{path}}",
      "e:8080/p",
      [],
    ],
    [
      "a row switched off lets the earlier scope show through",
      [base(on("host", "b")), scope("Staging", off("host", "e"))],
      "{{host}}",
      "b",
      [],
    ],
    ["the last of duplicate keys wins", [base(on("a", "first"), on("a", "second"))], "{{a}}", "second", []],
    [
      "a duplicate switched off does not count",
      [base(on("a", "first"), on("a", "second"), off("a", "third"))],
      "{{a}}",
      "second",
      [],
    ],
    ["only switched-off rows: unknown", [base(off("a", "x"))], "{{a}}", "{{a}}", ["a"]],
    ["a known but empty value is empty, not unknown", [base(on("token", ""))], "Bearer {{token}}", "Bearer ", []],
    ["blanks around a key are not part of it", [base(on(" host ", "h"))], "{{host}}", "h", []],
    ["spaces and tabs inside the braces", [base(on("host", "h"))], "{{ host }}|{{\thost\t}}", "h|h", []],
    ["names with dots, dashes, underscores", [base(on("api.v2-base_url", "u"))], "{{api.v2-base_url}}", "u", []],
    ["the same name twice", [base(on("a", "1"))], "{{a}}{{a}}", "11", []],
    ["values use other variables", [base(on("a", "<{{b}}>"), on("b", "[{{c}}]"), on("c", "c"))], "{{a}}", "<[c]>", []],
    [
      "a nested name takes its winning value, whatever scope holds the outer one",
      [base(on("url", "https://{{host}}"), on("host", "base.test")), scope("Local", on("host", "localhost"))],
      "{{url}}",
      "https://localhost",
      [],
    ],
    [
      "unknown names stay as typed, listed once each in order of first appearance",
      [base(on("a", "1"))],
      "{{host}}/{{a}}/{{token}}/{{ host }}",
      "{{host}}/1/{{token}}/{{ host }}",
      ["host", "token"],
    ],
    ["an unknown name inside a value", [base(on("url", "{{scheme}}://x"))], "{{url}}", "{{scheme}}://x", ["scheme"]],
    ["an unknown dynamic name", [], "{{$randomEmail}}", "{{$randomEmail}}", ["$randomEmail"]],
    ["no scopes at all", [], "plain text", "plain text", []],
  ])("%s", (_case, scopes, text, expected, unresolved) => {
    expect(resolveTemplate(text, scopes)).toEqual({ text: expected, unresolved });
  });

  it("collects unknown names across every text one resolver handles", () => {
    const resolver = new TemplateResolver([base(on("a", "1"))]);
    const resolved = ["{{host}}/{{a}}", "Bearer {{token}}", '{"h": "{{host}}"}'].map((text) => resolver.resolve(text));
    expect(resolved).toEqual(["{{host}}/1", "Bearer {{token}}", '{"h": "{{host}}"}']);
    expect(resolver.unresolved).toEqual(["host", "token"]);
  });
});

describe("text that is not a variable is left exactly as typed", () => {
  const scopes = [base(on("a", "1"), on("b", "2"), on("each", "3"))];
  it.each([
    ["a block helper", "{{#each items}}{{/each}}"],
    ["two words", "{{ a b }}"],
    ["empty braces", "{{}}"],
    ["only blanks", "{{  }}"],
    ["a leading digit", "{{1a}}"],
    ["a line break as padding", "{{a\n}}"],
    ["single braces", "{a} {b}"],
    ["an unclosed pair", "{{a"],
    ["a lone dollar", "{{$}}"],
    ["other characters", "{{a/b}} {{a:b}} {{é}}"],
  ])("%s", (_case, text) => {
    expect(resolveTemplate(text, scopes)).toEqual({ text, unresolved: [] });
  });

  it("a third brace stays around the value", () => {
    expect(resolveTemplate("{{{a}}}", scopes).text).toBe("{1}");
  });
});

describe("names a key can take", () => {
  it.each([
    ["host", true],
    ["_private", true],
    ["api.v2-base_url", true],
    ["A9", true],
    ["", false],
    ["my host", false],
    ["9lives", false],
    ["-x", false],
    ["$uuid", false],
    ["a/b", false],
  ])("%j: %s", (key, valid) => {
    expect(isVariableName(key)).toBe(valid);
  });
});

describe("cycles and the depth limit stop the send", () => {
  it.each<[string, VariableScope[], string, VariableError["kind"], string[]]>([
    ["a variable that names itself", [base(on("a", "x{{a}}"))], "{{a}}", "cycle", ["a", "a"]],
    ["two variables naming each other", [base(on("a", "{{b}}"), on("b", "{{a}}"))], "{{a}}", "cycle", ["a", "b", "a"]],
    [
      "a cycle reached through a variable outside it",
      [base(on("x", "{{a}}"), on("a", "{{b}}"), on("b", "{{c}}"), on("c", "{{a}}"))],
      "{{x}}",
      "cycle",
      ["a", "b", "c", "a"],
    ],
    [
      "an environment value that names its own base value",
      [base(on("host", "localhost")), scope("Staging", on("host", "{{host}}:8080"))],
      "{{host}}",
      "cycle",
      ["host", "host"],
    ],
    [
      `a chain ${MAX_VARIABLE_DEPTH + 1} deep`,
      [chainOf(MAX_VARIABLE_DEPTH + 1)],
      "{{v1}}",
      "depth",
      chainNames(MAX_VARIABLE_DEPTH + 1),
    ],
    [
      "a long chain stops at the first name past the limit",
      [chainOf(50)],
      "{{v1}}",
      "depth",
      chainNames(MAX_VARIABLE_DEPTH + 1),
    ],
  ])("%s", (_case, scopes, text, kind, chain) => {
    const error = captureError(() => resolveTemplate(text, scopes));
    expect(error).toBeInstanceOf(VariableError);
    expect(error).toMatchObject({ kind, chain });
    const expectedMessage =
      kind === "cycle"
        ? `variable cycle: ${chain.join(" → ")}`
        : `variables nested more than ${MAX_VARIABLE_DEPTH} deep: ${chain.join(" → ")}`;
    expect((error as Error).message).toBe(expectedMessage);
  });

  it.each([1, 2, MAX_VARIABLE_DEPTH])("a chain %i deep resolves", (depth) => {
    expect(resolveTemplate("{{v1}}", [chainOf(depth)])).toEqual({ text: "end", unresolved: [] });
  });

  it("a value first reached from a shallow place is still too deep from a deeper one", () => {
    const resolver = new TemplateResolver([chainOf(MAX_VARIABLE_DEPTH + 1)]);
    expect(resolver.resolve("{{v2}}")).toBe("end");
    expect(() => resolver.resolve("{{v1}}")).toThrow(
      `variables nested more than ${MAX_VARIABLE_DEPTH} deep: ${chainNames(MAX_VARIABLE_DEPTH + 1).join(" → ")}`,
    );
  });
});

function captureError(run: () => unknown): unknown {
  try {
    run();
  } catch (error) {
    return error;
  }
  throw new Error("expected an error, and none was thrown");
}

describe("dynamic values", () => {
  it.each([
    ["$uuid", FIXED_UUID],
    ["$guid", FIXED_UUID],
    ["$randomUUID", FIXED_UUID],
    ["$timestamp", "1700000000"],
    ["$isoTimestamp", "2023-11-14T22:13:20.500Z"],
    ["$randomInt", "500"],
  ])("{{%s}} from the injected clock and randomness", (name, expected) => {
    expect(resolveTemplate(`{{ ${name} }}`, [], new SendContext(fixedSources))).toEqual({
      text: expected,
      unresolved: [],
    });
  });

  it.each([
    [0, "0"],
    [0.0005, "0"],
    [0.999, "999"],
    [0.9999999, "1000"],
  ])("$randomInt covers 0 to 1000: random() = %f gives %s", (random, expected) => {
    expect(resolveTemplate("{{$randomInt}}", [], new SendContext({ random: () => random })).text).toBe(expected);
  });

  it("each is computed once per send, across fields, aliases and variables that use them", () => {
    let uuids = 0;
    let clockReads = 0;
    const context = new SendContext({
      randomUUID: () => `uuid-${++uuids}`,
      now: () => 1_700_000_000_000 + 1000 * ++clockReads,
      random: () => Math.random(),
    });
    const scopes = [base(on("requestId", "{{$uuid}}"))];
    const url = new TemplateResolver(scopes, context).resolve("/items/{{$uuid}}?t={{$timestamp}}&n={{$randomInt}}");
    const body = new TemplateResolver(scopes, context).resolve(
      "{{requestId}} {{$guid}} {{$randomUUID}} {{$isoTimestamp}} {{$randomInt}}",
    );
    const [, id, timestamp, number] = /^\/items\/(.+)\?t=(\d+)&n=(\d+)$/.exec(url) ?? [];
    expect(body).toBe(`${id} ${id} ${id} ${new Date(Number(timestamp) * 1000).toISOString()} ${number}`);
    expect([uuids, clockReads]).toEqual([1, 1]);
  });

  it("two sends get their own values", () => {
    const text = "{{$uuid}}";
    const first = resolveTemplate(text, [], new SendContext()).text;
    const second = resolveTemplate(text, [], new SendContext()).text;
    const v4 = /^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/;
    expect(first).toMatch(v4);
    expect(second).toMatch(v4);
    expect(first).not.toBe(second);
  });

  it("two sends read the clock each", () => {
    let reading = 0;
    const now = () => 1_000 * ++reading;
    const stamps = [new SendContext({ now }), new SendContext({ now })].map(
      (context) => resolveTemplate("{{$timestamp}}", [], context).text,
    );
    expect(stamps).toEqual(["1", "2"]);
  });
});

describe("tokens for the editor", () => {
  const scopes = [
    base(on("host", "base.test"), on("token", "s3cret", true), on("port", "80")),
    scope("Staging", on("host", "staging.test"), off("port", "8080")),
  ];

  /** Where `raw` first appears in `text`, as a token's offsets. */
  const at = (text: string, raw: string) => ({ start: text.indexOf(raw), end: text.indexOf(raw) + raw.length });

  it.each<[string, string, Array<[string, Omit<VariableToken, "start" | "end">]>]>([
    ["no braces", "https://example.test", []],
    [
      "a name from the environment",
      "https://{{host}}/v1",
      [["{{host}}", { name: "host", known: true, dynamic: false, source: "Staging", secret: false }]],
    ],
    [
      "a switched-off row leaves the base's value",
      "x{{ port }}",
      [["{{ port }}", { name: "port", known: true, dynamic: false, source: "Base", secret: false }]],
    ],
    [
      "a secret, an unknown name, dynamic values, and text that is not a variable",
      "Bearer {{token}} {{nope}} {{#each}} {{$uuid}} {{$bogus}}",
      [
        ["{{token}}", { name: "token", known: true, dynamic: false, source: "Base", secret: true }],
        ["{{nope}}", { name: "nope", known: false, dynamic: false, secret: false }],
        ["{{$uuid}}", { name: "$uuid", known: true, dynamic: true, secret: false }],
        ["{{$bogus}}", { name: "$bogus", known: false, dynamic: true, secret: false }],
      ],
    ],
    [
      "offsets count UTF-16 units, as the editor does",
      "😀 é {{host}}",
      [["{{host}}", { name: "host", known: true, dynamic: false, source: "Staging", secret: false }]],
    ],
  ])("%s", (_case, text, expected) => {
    expect(listVariableTokens(text, scopes)).toEqual(expected.map(([raw, token]) => ({ ...at(text, raw), ...token })));
  });

  it("the same name twice is two tokens", () => {
    const text = "{{host}}-{{host}}";
    expect(listVariableTokens(text, scopes).map(({ start, end }) => [start, end])).toEqual([
      [0, 8],
      [9, 17],
    ]);
  });
});

describe("finding tokens", () => {
  // The scanner reads names by hand for speed; it must find exactly what the plain expression of
  // the rule finds, over texts made of the characters that matter (braces, padding, line breaks,
  // "$", name characters and others), generated from a fixed seed.
  const RULE = /\{\{[ \t]*(\$?[A-Za-z_][A-Za-z0-9_.-]*)[ \t]*\}\}/g;
  const reference = (text: string) =>
    [...text.matchAll(RULE)].map((m) => ({ start: m.index, end: m.index + m[0].length, name: m[1] }));

  it("finds what the rule's expression finds", () => {
    const alphabet = ["{", "{", "{{", "}", "}}", " ", "\t", "\n", "$", "a", "Z", "_", ".", "-", "0", "é", "#", "x1"];
    let seed = 42;
    const next = () => {
      seed = (seed * 1103515245 + 12345) % 2 ** 31;
      return seed;
    };
    for (let n = 0; n < 3000; n++) {
      const length = next() % 24;
      let text = "";
      for (let i = 0; i < length; i++) text += alphabet[next() % alphabet.length];
      expect(findTemplateTokens(text), JSON.stringify(text)).toEqual(reference(text));
    }
  });
});
