// parseImport off the page's main thread, in a worker built into the script itself (so no file
// beyond the packaged ones is needed). Where there are no workers (the tests' Node), it runs here.
import ImportWorker from "./importWorker?worker&inline";
import { ImportError } from "./importErrors";
import { parseImport, type ImportFile, type ImportResult } from "./parseImport";

type WorkerAnswer = { result: ImportResult } | { error: string; expected: boolean };

export function parseOffThread(files: readonly ImportFile[]): Promise<ImportResult> {
  if (typeof Worker === "undefined") return Promise.resolve().then(() => parseImport([...files]));
  return new Promise((resolve, reject) => {
    const worker = new ImportWorker();
    worker.onmessage = (event: MessageEvent<WorkerAnswer>) => {
      worker.terminate();
      const answer = event.data;
      if ("result" in answer) resolve(answer.result);
      else reject(answer.expected ? new ImportError(answer.error) : new Error(answer.error));
    };
    // A worker that dies (out of memory, say) answers nothing: its error event says why.
    worker.onerror = (event) => {
      worker.terminate();
      reject(new Error(`The files could not be read: ${event.message || "the reader stopped"}`));
    };
    worker.postMessage(files);
  });
}
