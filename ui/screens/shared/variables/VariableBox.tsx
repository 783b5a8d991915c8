// The small box over a `{{name}}`: its name, its resolved value and the scope it comes from, or
// why it has none. A value with a secret in it is masked until Show is pressed, and masked again
// when the box is opened anew.

import { useState, type CSSProperties, type Ref } from "react";
import type { VariableScope, VariableToken } from "../../../core";
import { FLOATING_LAYER_LOOK } from "../FloatingLayer";
import { variableDetails, type VariableDetails } from "./variableDetails";

export interface VariableBoxProps {
  id: string;
  token: VariableToken;
  scopes: readonly VariableScope[];
  floatingRef: Ref<HTMLDivElement>;
  style: CSSProperties;
  onMouseEnter: () => void;
  onMouseLeave: () => void;
}

const secondary = "text-gray-600 dark:text-gray-300";
const valueLook = "font-mono break-all whitespace-pre-wrap text-gray-900 dark:text-gray-100";

export function VariableBox({ id, token, scopes, floatingRef, style, onMouseEnter, onMouseLeave }: VariableBoxProps) {
  const details = variableDetails(token, scopes);
  return (
    <div
      ref={floatingRef}
      id={id}
      role="tooltip"
      data-testid="variable-box"
      style={style}
      onMouseEnter={onMouseEnter}
      onMouseLeave={onMouseLeave}
      className={`${FLOATING_LAYER_LOOK} flex w-max max-w-sm flex-col gap-1 overflow-auto rounded-lg border border-gray-300 bg-white px-3 py-2 text-xs shadow-lg dark:border-gray-600 dark:bg-gray-800`}
    >
      <span className="font-mono font-semibold text-gray-900 dark:text-gray-100">{details.name}</span>
      <DetailsText details={details} />
    </div>
  );
}

function DetailsText({ details }: { details: VariableDetails }) {
  switch (details.kind) {
    case "value":
      return (
        <>
          {details.masked === null ? (
            <ValueText value={details.value} />
          ) : (
            <SecretValue value={details.value} masked={details.masked} />
          )}
          <span className={secondary}>
            From <span className="font-semibold">{details.source}</span>
          </span>
        </>
      );
    case "dynamic":
      return <span className={secondary}>Computed when the request is sent</span>;
    case "unknown-dynamic":
      return <span className="text-red-700 dark:text-red-300">Not a dynamic value; sent as typed</span>;
    case "unknown":
      return (
        <>
          <span className="text-red-700 dark:text-red-300">{details.scopesText}</span>
          {details.noEnvironment && <span className={secondary}>No environment is active</span>}
        </>
      );
    case "error":
      return <span className="text-red-700 dark:text-red-300">{details.message}</span>;
  }
}

function ValueText({ value }: { value: string }) {
  if (value === "") return <span className={`italic ${secondary}`}>Empty value</span>;
  return <span className={valueLook}>{value}</span>;
}

function SecretValue({ value, masked }: { value: string; masked: string }) {
  const [isShown, setIsShown] = useState(false);
  return (
    <span className="flex items-start gap-2">
      <span className={`${valueLook} flex-1`} data-testid="variable-value">
        {isShown ? value : masked}
      </span>
      <button
        type="button"
        onClick={() => setIsShown((shown) => !shown)}
        // A press here must not take the caret's place in the field the box belongs to.
        onMouseDown={(event) => event.preventDefault()}
        className="shrink-0 rounded px-1.5 py-0.5 font-medium text-blue-700 hover:bg-blue-50 dark:text-blue-300 dark:hover:bg-gray-700"
      >
        {isShown ? "Hide" : "Show"}
      </button>
    </span>
  );
}
