// A text file of curl commands, as copied from documentation or a browser: one request per
// command. A command runs over several lines with "\" at their ends (or inside quotes); a new
// one starts at a line beginning with "curl". Lines starting with "#" are comments. Each
// command is read as a pasted one is (parseCurl), and what that leaves out is reported.

import { parseCurl } from "../requests/curl/parseCurl";
import { hasOverrides } from "../requests/requestSettings";
import { nameFromUrl, newRequest } from "./documentParts";
import type { LossLog } from "./importErrors";
import type { ProjectDocument, RequestDocument } from "./projectDocument";

/** Whether a text is a file of curl commands: its first line that says something starts "curl". */
export function isCurlFile(text: string): boolean {
  // Line by line from the top, without splitting what may be a large file of something else.
  for (let start = 0; start < text.length;) {
    const end = text.indexOf("\n", start);
    const trimmed = text.slice(start, end < 0 ? text.length : end).trim();
    if (trimmed !== "" && !trimmed.startsWith("#")) return /^(\$\s+)?curl(\s|$)/.test(trimmed);
    if (end < 0) break;
    start = end + 1;
  }
  return false;
}

// Whether the line leaves a quote open, given whether one was open before it.
function quoteOpenAfter(line: string, open: "'" | '"' | null): "'" | '"' | null {
  let quote = open;
  for (let i = 0; i < line.length; i++) {
    const c = line[i];
    if (quote === "'") {
      if (c === "'") quote = null;
    } else if (quote === '"') {
      if (c === "\\") i++;
      else if (c === '"') quote = null;
    } else if (c === "\\") i++;
    else if (c === "'" || c === '"') quote = c;
    else if (c === "#" && (i === 0 || /\s/.test(line[i - 1]))) break;
  }
  return quote;
}

export function splitCurlCommands(text: string): string[] {
  const commands: string[] = [];
  let current: string[] = [];
  let quote: "'" | '"' | null = null;
  let continued = false;
  const finish = () => {
    if (current.length > 0) commands.push(current.join("\n"));
    current = [];
  };
  for (const rawLine of text.split(/\r?\n/)) {
    const line = rawLine.replace(/^\s*\$\s+(?=curl)/, "");
    const inside = quote !== null || continued;
    if (!inside) {
      const trimmed = line.trim();
      if (trimmed === "" || trimmed.startsWith("#")) {
        finish();
        continue;
      }
      if (/^curl(\s|$)/.test(trimmed)) finish();
    }
    current.push(line);
    quote = quoteOpenAfter(line, quote);
    continued = quote === null && /\\$/.test(line);
  }
  finish();
  return commands;
}

export function readCurlFile(text: string, projectName: string, losses: LossLog): ProjectDocument {
  const items: RequestDocument[] = [];
  for (const command of splitCurlCommands(text)) {
    const parsed = parseCurl(command);
    if (!parsed) {
      losses.add("lines that are not curl commands", command.split("\n")[0].slice(0, 60));
      continue;
    }
    const { request: fields, settings, ignored } = parsed;
    const request: RequestDocument = {
      ...newRequest(nameFromUrl(fields.method, fields.url)),
      ...fields,
      // -k, -L and --max-time, as the request's own settings.
      ...(hasOverrides(settings) ? { settings } : {}),
    };
    for (const option of ignored) {
      const name = option.split(" ")[0];
      losses.add(`curl options that say how curl runs or read files (${name})`, request.name);
    }
    items.push(request);
  }
  return { name: projectName, description: "", variables: [], environments: [], items };
}
