// The import dialog, over whatever screen is showing: the files being read, then a preview of what
// they hold (format, each project with its counts, and what will not come across) to confirm,
// then the report once the projects are in, or why nothing was imported.
import {
  countItems,
  projectController,
  transferController,
  transferStore,
  type ImportState,
  type ItemCounts,
} from "../../core";
import { randomIconColor } from "../home/iconColor";
import { buttonRow, errorNote, primaryButton, secondaryButton } from "../shared/formStyles";
import { ImportIcon, WarningIcon } from "../shared/icons";
import { ModalFrame } from "../shared/ModalFrame";
import { useStore } from "../shared/useStore";
import { LossList } from "./LossList";

const selectImport = (state: { import: ImportState }) => state.import;

function plural(count: number, one: string, many: string): string {
  return `${count.toLocaleString("en")} ${count === 1 ? one : many}`;
}

/** "3 folders · 12 requests · 2 environments" */
export function countsText(counts: ItemCounts): string {
  return [
    plural(counts.folders, "folder", "folders"),
    plural(counts.requests, "request", "requests"),
    plural(counts.environments, "environment", "environments"),
  ].join(" · ");
}

function ProjectSummaries({ projects }: { projects: ReadonlyArray<{ name: string; counts: ItemCounts }> }) {
  return (
    <ul aria-label="Projects" className="space-y-2">
      {projects.map((project, index) => (
        <li key={index} className="rounded-xl border border-gray-200 px-4 py-2 dark:border-gray-700">
          <div className="font-semibold text-gray-800 dark:text-white">{project.name}</div>
          <div className="text-sm text-gray-600 dark:text-gray-300">{countsText(project.counts)}</div>
        </li>
      ))}
    </ul>
  );
}

function fileList(names: readonly string[]): string {
  return names.join(", ");
}

export function ImportDialog() {
  const state = useStore(transferStore, selectImport);
  if (state.step === "closed") return null;
  const close = () => transferController.closeImport();
  const busy = state.step === "reading" || state.step === "importing";
  const icon = <ImportIcon size={24} aria-hidden="true" className="text-brand" />;

  if (state.step === "reading") {
    return (
      <ModalFrame title="Import" icon={icon} compact onClose={close} closeOnEscape={false} size="medium">
        <p role="status" className="text-gray-600 dark:text-gray-300">
          Reading {fileList(state.fileNames)}…
        </p>
      </ModalFrame>
    );
  }

  if (state.step === "failed") {
    return (
      <ModalFrame
        title="Nothing imported"
        icon={<WarningIcon size={24} aria-hidden="true" className="text-red-500" />}
        compact
        onClose={close}
        size="medium"
      >
        {state.fileNames.length > 0 && (
          <p className="mb-2 text-sm text-gray-600 dark:text-gray-300">{fileList(state.fileNames)}</p>
        )}
        <p role="alert" className={`mb-6 ${errorNote}`}>
          {state.message}
        </p>
        <div className={buttonRow}>
          <button type="button" onClick={close} className={secondaryButton}>
            Done
          </button>
          <button type="button" onClick={() => void transferController.chooseFiles()} className={primaryButton}>
            Choose other files…
          </button>
        </div>
      </ModalFrame>
    );
  }

  if (state.step === "done") {
    const [first] = state.projects;
    return (
      <ModalFrame title="Import finished" icon={icon} compact onClose={close} size="medium">
        <ProjectSummaries projects={state.projects.map(({ project, counts }) => ({ name: project.name, counts }))} />
        <LossList title="Not brought over" losses={state.notBrought} />
        {state.secretsError !== null && (
          <p role="alert" className={`mt-4 text-sm ${errorNote}`}>
            The secret values could not be stored, so they are empty: {state.secretsError}
          </p>
        )}
        <div className={`${buttonRow} mt-6`}>
          <button type="button" onClick={close} className={secondaryButton}>
            Done
          </button>
          {first && (
            <button
              type="button"
              onClick={() => {
                projectController.openProject(first.project);
                close();
              }}
              className={primaryButton}
            >
              Open {state.projects.length === 1 ? `"${first.project.name}"` : "the first project"}
            </button>
          )}
        </div>
      </ModalFrame>
    );
  }

  // The preview, and the same while the import runs.
  const { result } = state;
  return (
    <ModalFrame title="Import" icon={icon} compact onClose={close} closeOnEscape={!busy} size="medium">
      <p className="mb-4 text-sm text-gray-600 dark:text-gray-300">
        <span className="font-medium text-gray-800 dark:text-white">{result.format}</span> from{" "}
        {fileList(state.fileNames)}. {result.projects.length === 1 ? "A new project:" : "New projects:"}
      </p>
      <ProjectSummaries projects={result.projects.map((doc) => ({ name: doc.name, counts: countItems(doc) }))} />
      <LossList title="Will not be brought over" losses={result.notBrought} />
      <div className={`${buttonRow} mt-6`}>
        <button type="button" onClick={close} disabled={busy} className={secondaryButton}>
          Cancel
        </button>
        <button
          type="button"
          onClick={() => void transferController.confirmImport(randomIconColor)}
          disabled={busy}
          className={primaryButton}
        >
          {busy ? "Importing…" : "Import"}
        </button>
      </div>
    </ModalFrame>
  );
}
