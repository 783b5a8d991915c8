// Bundled by resolve_bench.py and run in the program's own page (and under Node): the time the
// effective request takes for a request with 1,000 variables and a 1 MB JSON body, beside the
// same request built without variables (the call a send makes when nothing needs resolving).
// Both end with the call written out as the message the host gets, as a send does: that is
// where a body made of many pieces is copied into one text.

import { serializeCommand } from "../../ui/core/bridge/serializeArgs";
import { buildHttpRequest } from "../../ui/core/requests/httpRequest";
import { effectiveRequest } from "../../ui/core/requests/effectiveRequest";
import type { RequestContent } from "../../ui/core/requests/types";
import type { VariableScope } from "../../ui/core/variables/variableScopes";

const VARIABLES = 1000;
const BODY_BYTES = 1_000_000;

function scopes(): VariableScope[] {
  const base = Array.from({ length: VARIABLES / 2 }, (_, i) => ({
    key: `var_${i}`,
    value: `base-${i}`,
    enabled: true,
  }));
  // The environment overrides half of the base and adds as many of its own, some nested.
  const environment = Array.from({ length: VARIABLES / 2 }, (_, i) => ({
    key: i % 2 === 0 ? `var_${i}` : `env_${i}`,
    value: i % 10 === 0 ? `{{var_${i + 1}}}-nested` : `env-${i}`,
    enabled: true,
  }));
  return [
    { source: "Base", variables: base },
    { source: "Staging", variables: environment },
  ];
}

// A JSON array of order objects, every tenth with a variable, to 1 MB.
function body(): string {
  const parts: string[] = [];
  let size = 2;
  for (let i = 0; size < BODY_BYTES; i++) {
    const value = i % 10 === 0 ? `"{{var_${i % (VARIABLES / 2)}}}"` : `"customer-${i}"`;
    const item = `{"id": ${i}, "customer": ${value}, "total": ${(i * 7.3).toFixed(2)}, "items": [1, 2, 3]}`;
    parts.push(item);
    size += item.length + 1;
  }
  return `[${parts.join(",")}]`;
}

export function run(rounds: number) {
  const content: RequestContent = {
    method: "POST",
    url: "{{var_1}}/orders/{{env_3}}?page={{var_2}}",
    headers: [{ key: "Authorization", value: "Bearer {{var_4}}", active: true }],
    body_type: "json",
    body: body(),
  };
  const all = scopes();
  // The page's clock counts whole milliseconds, so each figure is a batch of rounds timed as
  // one, after a few rounds that let the engine compile the code.
  const time = (build: () => unknown) => {
    const start = performance.now();
    for (let round = 0; round < rounds; round++) build();
    return (performance.now() - start) / rounds;
  };
  const send = (call: unknown) => serializeCommand("make_http_request", call).length;
  for (let round = 0; round < 5; round++) send(effectiveRequest(content, all).call);
  const plainMs = time(() => send(buildHttpRequest(content)));
  const resolvedMs = time(() => send(effectiveRequest(content, all).call));
  return {
    bodyBytes: content.body!.length,
    variables: all.reduce((n, scope) => n + scope.variables.length, 0),
    tokens: (content.body!.match(/\{\{/g) ?? []).length,
    unresolved: effectiveRequest(content, all).unresolved.length,
    rounds,
    plainMs,
    resolvedMs,
  };
}
