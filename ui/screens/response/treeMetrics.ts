// Sizes of the tree's lines, shared by the view and the width estimate made while scanning.

/**
 * Every tree line is one row this high at the default 14 px font, which is what lets the tree
 * draw only what is in view; the rows grow with the font size (see editorLook's treeLineHeight).
 */
export const LINE_HEIGHT_PX = 24;
/** Per level: the children block's 8 px offset, its 1 px guide border and 24 px padding. */
export const INDENT_PX = 33;
/** A container's chevron (14 px) and its 4 px gap. */
export const TOGGLE_PX = 18;
/** The blank a leaf keeps where a container's chevron stands. */
export const LEAF_GAP_PX = 20;
/** Padding around the tree inside the body area. */
export const TREE_PADDING_PX = 16;
/** Upper bound of a 14 px monospace character's advance, for width estimates only (scaled with the font). */
export const CHAR_WIDTH_ESTIMATE_PX = 9;
/**
 * Longest string value drawn in full on its line. A tree line never wraps, and a string of
 * millions of characters on one row is wider than the engine lays out; past this the line ends in
 * an ellipsis, while Copy Response still carries the whole value.
 */
export const MAX_SHOWN_STRING_CHARS = 100_000;
