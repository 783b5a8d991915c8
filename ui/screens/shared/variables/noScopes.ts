// The scopes of a view shown outside any project (and of tests that need no variables): one
// constant, so a memoized view given it keeps its inputs the same from draw to draw.
import type { VariableScope } from "../../../core";

export const NO_SCOPES: readonly VariableScope[] = Object.freeze([]);
