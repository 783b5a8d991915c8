// What an import tells the user: ImportError when a file cannot be read at all (its message is
// shown as it is, so it says in plain words what is wrong), and Loss entries for the parts of a
// file that were read but have no place in a project, so nothing is dropped without a word.

export class ImportError extends Error {
  constructor(message: string) {
    super(message);
    this.name = "ImportError";
  }
}

/** One kind of thing that was not brought over, how many, and a few of the places it was. */
export interface Loss {
  /** What it is, in the user's words, e.g. "pre-request and test scripts". */
  what: string;
  count: number;
  /** Up to a few folder or request names ("Users / Create user"), or "the collection". */
  examples: string[];
}

const EXAMPLES_KEPT = 3;

/** Collects losses by kind, in the order first met. */
export class LossLog {
  private readonly byWhat = new Map<string, Loss>();

  add(what: string, place: string, count = 1): void {
    if (count <= 0) return;
    let loss = this.byWhat.get(what);
    if (!loss) {
      loss = { what, count: 0, examples: [] };
      this.byWhat.set(what, loss);
    }
    loss.count += count;
    if (place !== "" && loss.examples.length < EXAMPLES_KEPT && !loss.examples.includes(place))
      loss.examples.push(place);
  }

  list(): Loss[] {
    return [...this.byWhat.values()].map((loss) => ({ ...loss, examples: [...loss.examples] }));
  }
}

/** A place name for a Loss: "the collection" at the top, otherwise the item's path. */
export function placeOf(path: readonly string[], topLevel: string): string {
  return path.length === 0 ? topLevel : path.join(" / ");
}
