// The colours of `{{name}}` in one-line fields: a name that resolves in the brand's blue, one that
// does not in red. Only colours and a faint wash behind the token: a heavier weight or padding
// would move the glyphs off the field's own (transparent) text and the caret. Each text colour
// stays at 4.5:1 or more on the fields' backgrounds with the wash over them, in both themes.

export const KNOWN_TOKEN_LOOK = "rounded-sm bg-blue-500/10 text-blue-700 dark:bg-blue-400/15 dark:text-blue-300";
export const UNKNOWN_TOKEN_LOOK = "rounded-sm bg-red-500/10 text-red-700 dark:bg-red-400/15 dark:text-red-300";
