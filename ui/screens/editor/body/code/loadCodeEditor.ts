// Loads the body editors' CodeMirror module once, the first time a body editor is shown; every
// editor after that gets the same module at once.

type CodeEditorModule = typeof import("./codeEditorSetup");

let loading: Promise<CodeEditorModule> | null = null;
let loaded: CodeEditorModule | null = null;

export function loadCodeEditor(): Promise<CodeEditorModule> {
  loading ??= import("./codeEditorSetup").then(
    (module) => (loaded = module),
    (error: unknown) => {
      // A later editor tries again rather than keeping the failure.
      loading = null;
      throw error;
    },
  );
  return loading;
}

/** The module when it has already been loaded, so a later editor draws in its first render. */
export function loadedCodeEditor(): CodeEditorModule | null {
  return loaded;
}
