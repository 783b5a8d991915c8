// The response panel: the lower part of the request editor.
export { ResponsePanel } from "./ResponsePanel";
export { ResponseHeaderBar } from "./ResponseHeaderBar";
export { ResponseBodyView } from "./ResponseBodyView";
export { ResponseHeadersView } from "./ResponseHeadersView";
export { JsonTreeView } from "./JsonTreeView";
export type { ResponseView } from "./ResponseViewSwitch";
