// The import's reading, in a worker of its own: a large or hostile file (a YAML alias bomb, deep
// nesting, tens of megabytes) is parsed there, so the window goes on answering meanwhile.
// Answers {result} or {error, expected}, `expected` when the error is the file's (ImportError).
import { ImportError } from "./importErrors";
import { parseImport, type ImportFile } from "./parseImport";

self.onmessage = (event: MessageEvent<ImportFile[]>) => {
  try {
    self.postMessage({ result: parseImport(event.data) });
  } catch (error) {
    self.postMessage({
      error: error instanceof Error ? error.message : String(error),
      expected: error instanceof ImportError,
    });
  }
};
