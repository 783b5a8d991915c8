// The Body section of the request editor and its parts.

export { BodyEditor } from "./BodyEditor";
export type { BodyEditorProps } from "./BodyEditor";
export { bodyTypes } from "./bodyTypes";
export type { BodyTypeOption } from "./bodyTypes";
export { JsonBodyEditor } from "./JsonBodyEditor";
export type { JsonBodyEditorProps } from "./JsonBodyEditor";
export { JsonCodeEditor } from "./code/JsonCodeEditor";
export type { JsonCodeEditorProps } from "./code/JsonCodeEditor";
export { RawBodyEditor } from "./RawBodyEditor";
export type { RawBodyEditorProps } from "./RawBodyEditor";
