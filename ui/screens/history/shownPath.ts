// What a history row shows of a URL in the narrow sidebar: the path and query, which tell the
// sends of one server apart (the whole URL is the row's title); the host for a bare "/"; and the
// text as it is when it is no URL.
export function shownPath(url: string): string {
  if (!URL.canParse(url)) return url;
  const parsed = new URL(url);
  const rest = `${parsed.pathname}${parsed.search}`;
  return rest === "/" ? parsed.host : rest;
}
