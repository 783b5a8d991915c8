// Why a request's variables cannot be resolved at all. Unlike an unknown name, which the user may
// choose to send as typed, these leave no sensible text to send, so the caller refuses to send and
// shows the message, which names the variables involved.

/** The most variables one value may pass through: `{{a}}` → `{{b}}` → … ten names deep. */
export const MAX_VARIABLE_DEPTH = 10;

export type VariableErrorKind = "cycle" | "depth";

export class VariableError extends Error {
  readonly kind: VariableErrorKind;
  /** The names in the order they lead to one another; a cycle's ends with its first name again. */
  readonly chain: readonly string[];

  constructor(kind: VariableErrorKind, chain: readonly string[]) {
    const path = chain.join(" → ");
    super(
      kind === "cycle" ? `variable cycle: ${path}` : `variables nested more than ${MAX_VARIABLE_DEPTH} deep: ${path}`,
    );
    this.name = "VariableError";
    this.kind = kind;
    this.chain = chain;
  }
}
