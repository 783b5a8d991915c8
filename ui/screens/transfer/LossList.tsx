// What an import or export does not carry across, one line a kind: what it is, how many, and a
// few of the places it was found, so the user knows what to look at afterwards.
import type { Loss } from "../../core";

export function LossList({ title, losses }: { title: string; losses: readonly Loss[] }) {
  if (losses.length === 0) return null;
  return (
    <section aria-label={title} className="mt-4">
      <h3 className="mb-2 text-sm font-semibold text-gray-700 dark:text-gray-200">{title}</h3>
      <ul className="max-h-48 space-y-1 overflow-y-auto rounded-xl bg-amber-50 px-4 py-2 text-sm text-amber-900 dark:bg-amber-900/20 dark:text-amber-200">
        {losses.map((loss) => (
          <li key={loss.what}>
            <span className="font-medium">{loss.what}</span>
            {loss.count > 1 && <span> ({loss.count})</span>}
            {loss.examples.length > 0 && (
              <span className="text-amber-800 dark:text-amber-300/80">: {loss.examples.join(", ")}</span>
            )}
          </li>
        ))}
      </ul>
    </section>
  );
}
