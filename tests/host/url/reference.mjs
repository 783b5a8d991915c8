// Reference results from Node's built-in WHATWG URL for every case of a case table.
// Usage: node reference.mjs url_cases.json
// Prints one JSON object: category -> array of {href, username, password, hostname, port,
// pathname} (null when Node fails to parse), in the table's order.
import { readFileSync } from "node:fs";

const table = JSON.parse(readFileSync(process.argv[2], "utf8"));
const out = {};
for (const [category, cases] of Object.entries(table)) {
  out[category] = cases.map((c) => {
    const [input, base] = Array.isArray(c) ? c : [c, undefined];
    try {
      const u = base === undefined ? new URL(input) : new URL(input, base);
      return {
        href: u.href,
        username: u.username,
        password: u.password,
        hostname: u.hostname,
        port: u.port,
        pathname: u.pathname,
      };
    } catch {
      return null;
    }
  });
}
process.stdout.write(JSON.stringify(out));
