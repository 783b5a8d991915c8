// The five kinds of coloured JSON token, as small codes so that large texts can keep their tokens
// in typed arrays, and their names for everything else.

export const TOKEN_KINDS = ["key", "string", "boolean", "null", "number"] as const;
export type TokenKind = (typeof TOKEN_KINDS)[number];

export const KEY_TOKEN = 0;
export const STRING_TOKEN = 1;
export const BOOLEAN_TOKEN = 2;
export const NULL_TOKEN = 3;
export const NUMBER_TOKEN = 4;
