// The export dialog of a project card: the format to write, and before anything is written what
// the file will leave out (secret values, what Postman cannot hold) and which credentials typed in
// as they are will travel with it. "Export…" opens the save dialog; a cancelled save keeps this
// dialog open.
import { useEffect, useId, useState } from "react";
import { notify, transferController, type ExportFormat, type PreparedExport, type Project } from "../../core";
import { buttonRow, errorNote, primaryButton, secondaryButton } from "../shared/formStyles";
import { ExportIcon } from "../shared/icons";
import { ModalFrame } from "../shared/ModalFrame";
import { LossList } from "./LossList";

export interface ExportDialogProps {
  project: Project;
  onClose: () => void;
}

const FORMATS: ReadonlyArray<{ value: ExportFormat; label: string; detail: string }> = [
  {
    value: "ostrelan",
    label: "Ostrelan project",
    detail: "Everything in the project, in one JSON file that diffs well in version control.",
  },
  {
    value: "postman",
    label: "Postman Collection v2.1",
    detail: "A collection, with one Postman environment file beside it for each environment.",
  },
];

type Loaded = { step: "loading" } | { step: "ready"; prepared: PreparedExport } | { step: "failed"; message: string };

function errorText(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}

function Notice({ tone, title, items }: { tone: "info" | "warning"; title: string; items: readonly string[] }) {
  if (items.length === 0) return null;
  const look =
    tone === "warning"
      ? "bg-amber-50 text-amber-900 dark:bg-amber-900/20 dark:text-amber-200"
      : "bg-blue-50 text-blue-900 dark:bg-blue-900/20 dark:text-blue-200";
  return (
    <section aria-label={title} className={`mt-4 rounded-xl px-4 py-2 text-sm ${look}`}>
      <h3 className="font-semibold">{title}</h3>
      <p className="max-h-24 overflow-y-auto">{items.join(", ")}</p>
    </section>
  );
}

export function ExportDialog({ project, onClose }: ExportDialogProps) {
  const [loaded, setLoaded] = useState<Loaded>({ step: "loading" });
  const [format, setFormat] = useState<ExportFormat>("ostrelan");
  const [busy, setBusy] = useState(false);
  const [saveError, setSaveError] = useState<string | null>(null);
  const groupName = useId();

  useEffect(() => {
    let current = true;
    transferController.prepareExport(project).then(
      (prepared) => current && setLoaded({ step: "ready", prepared }),
      (error: unknown) => current && setLoaded({ step: "failed", message: errorText(error) }),
    );
    return () => {
      current = false;
    };
  }, [project]);

  const problem = loaded.step === "failed" ? loaded.message : saveError;

  const save = async () => {
    if (loaded.step !== "ready") return;
    setBusy(true);
    setSaveError(null);
    try {
      const saved = await transferController.saveExport(loaded.prepared.doc, format);
      if (saved === null) return;
      const beside = saved.companions.length > 0 ? ` and ${saved.companions.length} environment files beside it` : "";
      notify.success(`Exported "${project.name}" to ${saved.path}${beside}`);
      onClose();
    } catch (error) {
      setSaveError(errorText(error));
    } finally {
      setBusy(false);
    }
  };

  return (
    <ModalFrame
      title={`Export "${project.name}"`}
      icon={<ExportIcon size={24} aria-hidden="true" className="text-brand" />}
      compact
      onClose={onClose}
      closeOnEscape={!busy}
      size="medium"
    >
      <fieldset>
        <legend className="mb-2 text-sm font-medium text-gray-700 dark:text-gray-300">Format</legend>
        <div className="grid grid-cols-2 gap-3">
          {FORMATS.map((option) => (
            <label
              key={option.value}
              className={`cursor-pointer rounded-xl border px-4 py-3 transition-colors ${
                format === option.value
                  ? "border-brand bg-brand/5 dark:border-blue-400 dark:bg-blue-900/20"
                  : "border-gray-300 hover:border-gray-400 dark:border-gray-600"
              }`}
            >
              <span className="flex items-center gap-2 font-semibold text-gray-800 dark:text-white">
                <input
                  type="radio"
                  name={groupName}
                  value={option.value}
                  checked={format === option.value}
                  onChange={() => setFormat(option.value)}
                />
                {option.label}
              </span>
              <span className="mt-1 block text-sm text-gray-600 dark:text-gray-300">{option.detail}</span>
            </label>
          ))}
        </div>
      </fieldset>
      {loaded.step === "loading" && (
        <p role="status" className="mt-4 text-sm text-gray-600 dark:text-gray-300">
          Reading the project…
        </p>
      )}
      {loaded.step === "ready" && (
        <>
          <Notice
            tone="info"
            title="Secret values are not written: these are left empty"
            items={loaded.prepared.notices.secretsLeftOut}
          />
          <Notice
            tone="warning"
            title="Credentials typed in as they are will be in the file"
            items={loaded.prepared.notices.literalCredentials}
          />
          {format === "postman" && (
            <LossList title="A Postman collection cannot hold" losses={loaded.prepared.postmanLeftOut} />
          )}
        </>
      )}
      {/* The project could not be read, or the file not written: only one of them can happen. */}
      {problem !== null && (
        <p role="alert" className={`mt-4 ${errorNote}`}>
          {problem}
        </p>
      )}
      <div className={`${buttonRow} mt-6`}>
        <button type="button" onClick={onClose} disabled={busy} className={secondaryButton}>
          Cancel
        </button>
        <button
          type="button"
          onClick={() => void save()}
          disabled={busy || loaded.step !== "ready"}
          className={primaryButton}
        >
          {busy ? "Exporting…" : "Export…"}
        </button>
      </div>
    </ModalFrame>
  );
}
