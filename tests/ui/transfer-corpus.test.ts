// @vitest-environment node
// Every real file of the shared import corpus (collections, exports and API descriptions written
// by others) is read without error, with the counts its INDEX.md states, and with what it holds
// that a project cannot (scripts, saved examples, cookies, OAuth and other auth) reported.

import { readFileSync } from "node:fs";
import path from "node:path";
import { describe, expect, it } from "vitest";
import { countItems, parseImport, type ImportResult } from "../../ui/core";

const CORPUS = path.resolve(__dirname, "../../../shared/corpora/import");

interface Entry {
  format: string;
  file: string;
  notes: string;
}

// The table rows of INDEX.md: | format | `file` | source | licence | size | what it exercises |.
function corpusEntries(): Entry[] {
  const index = readFileSync(path.join(CORPUS, "INDEX.md"), "utf8");
  return index
    .split("\n")
    .map((line) => line.split("|").map((cell) => cell.trim()))
    .filter((cells) => cells.length > 7 && /^`[^`]+`$/.test(cells[2]) && !cells[1].startsWith("bruno"))
    .map((cells) => ({ format: cells[1], file: cells[2].slice(1, -1), notes: cells[6] }));
}

const entries = corpusEntries();
// Each file is read once; both tables look at the same result.
const results = new Map<string, ImportResult>();
function read(file: string): ImportResult {
  let result = results.get(file);
  if (!result) {
    result = parseImport([{ name: path.basename(file), bytes: readFileSync(path.join(CORPUS, file)) }]);
    results.set(file, result);
  }
  return result;
}

function totals(result: ImportResult) {
  const sum = { folders: 0, requests: 0, environments: 0 };
  for (const doc of result.projects) {
    const counts = countItems(doc);
    sum.folders += counts.folders;
    sum.requests += counts.requests;
    sum.environments += counts.environments;
  }
  return sum;
}

const number = (notes: string, pattern: RegExp) => {
  const match = pattern.exec(notes);
  return match ? Number(match[1].replace(/,/g, "")) : undefined;
};

describe("the shared import corpus", () => {
  it("lists the 38 files of the formats read here", () => {
    expect(entries.map((e) => e.format.split("-")[0]).sort()).toEqual(
      expect.arrayContaining(["har", "insomnia", "openapi", "postman", "swagger"]),
    );
    expect(entries).toHaveLength(38);
  });

  it.each(entries.map((e) => [e.file, e] as const))("%s imports with the counts INDEX.md states", (_file, entry) => {
    const result = read(entry.file);
    const got = totals(result);
    const notes = entry.notes;
    const requests = number(notes, /^([\d,]+) (requests|operations|entries)/);
    const folders = number(notes, /(\d+) (tag )?folders/);
    if (requests !== undefined) expect(got.requests).toBe(requests);
    if (folders !== undefined) expect(got.folders).toBe(folders);
    const environments = number(notes, /(\d+) env;/);
    if (entry.format.startsWith("postman") && environments !== undefined) expect(got.environments).toBe(environments);
    // Insomnia's count includes each workspace's base environment, which holds the base variables here.
    if (entry.format.startsWith("insomnia") && environments !== undefined)
      expect(got.environments).toBe(environments - result.projects.length);
    if (entry.format === "postman-environment") {
      expect(result.format).toBe("Postman environment");
      expect(result.projects[0].environments[0].variables).toHaveLength(number(notes, /(\d+) vars/)!);
    }
  });

  // What the notes say a file holds, and the kind of loss it must be reported as.
  const LOSSES: Array<[RegExp, RegExp]> = [
    [/scripts: [1-9]|preRequestScript/, /script/],
    [/saved (examples|responses)|[1-9]\d* saved/, /saved example responses/],
    [/[1-9]\d* (request )?cookies/, /cookies/],
    [/oauth2 [1-9]|auth: oauth2/, /OAuth 2\.0/],
    [/digest [1-9]/, /Digest/],
    [/oauth1 [1-9]/, /OAuth 1\.0/],
    [/graphql [1-9]/, /GraphQL/],
    [/webhooks/, /webhooks/],
    [/pseudo-headers|`:authority`/, /pseudo-headers/],
  ];

  it("has a file holding each kind of loss", () => {
    for (const [held] of LOSSES)
      expect(
        entries.some((entry) => held.test(entry.notes)),
        String(held),
      ).toBe(true);
  });

  it.each(entries.map((e) => [e.file, e] as const))(
    "%s reports what it holds that is not brought over",
    (_file, entry) => {
      const kinds = read(entry.file).notBrought.map((loss) => loss.what);
      for (const [held, reported] of LOSSES)
        if (held.test(entry.notes))
          expect(kinds, `${held} in the notes`).toContainEqual(expect.stringMatching(reported));
    },
  );

  it.each([
    ["msgraph", "Microsoft Graph"],
    ["crapi", "crAPI Accepted"],
    ["aps-da4revit", "Execute a Revit Add-in"],
  ])("the %s environment chosen with its collection becomes that project's environment", (stem, collectionName) => {
    const file = (suffix: string) => {
      const name = `postman/${stem}.postman_${suffix}.json`;
      return { name: path.basename(name), bytes: readFileSync(path.join(CORPUS, name)) };
    };
    const alone = parseImport([file("environment")]);
    const together = parseImport([file("collection"), file("environment")]);
    expect(together.projects).toHaveLength(1);
    expect(together.projects[0].name).toBe(collectionName);
    expect(together.projects[0].environments).toEqual(alone.projects[0].environments);
    expect(together.format).toMatch(/^Postman Collection v2\.1 \+ Postman environment$/);
    expect(alone.projects[0]).toMatchObject({ name: alone.projects[0].environments[0].name, items: [] });
  });
});
