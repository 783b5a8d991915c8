// The sheet that lists every keyboard shortcut, group by group, each key drawn as a key cap. Its
// Done button takes the focus, so Enter closes it as well as Escape. It can open over the
// settings dialog, so it takes Escape on the way down and marks it handled: Escape closes the
// sheet alone and the settings stay open beneath it.
import { Fragment, useEffect, useId, useRef } from "react";
import { buttonRow, primaryButton } from "../formStyles";
import { ModalFrame } from "../ModalFrame";
import { useStore } from "../useStore";
import { SHORTCUT_GROUPS, SHORTCUTS, type Shortcut, type ShortcutGroup } from "./shortcuts";
import { shortcutSheetStore } from "./shortcutSheetStore";

const selectIsOpen = (state: { isOpen: boolean }) => state.isOpen;
const close = () => shortcutSheetStore.close();

/** Drawn by the shell; shows the sheet while the store says it is open. */
export function ShortcutSheetHost() {
  const isOpen = useStore(shortcutSheetStore, selectIsOpen);
  return isOpen ? <ShortcutSheet onClose={close} /> : null;
}

export function ShortcutSheet({ onClose }: { onClose: () => void }) {
  // Focused after the frame has noted where the focus was (its effect runs first), so closing
  // the sheet gives the focus back there; autoFocus would come too early for that.
  const doneRef = useRef<HTMLButtonElement>(null);
  useEffect(() => doneRef.current?.focus(), []);

  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => {
      if (event.key !== "Escape" || event.defaultPrevented) return;
      event.preventDefault();
      onClose();
    };
    window.addEventListener("keydown", onKeyDown, true);
    return () => window.removeEventListener("keydown", onKeyDown, true);
  }, [onClose]);

  return (
    <ModalFrame title="Keyboard shortcuts" onClose={onClose} closeOnEscape={false} size="medium">
      <div className="grid grid-cols-2 gap-x-10 gap-y-6">
        {SHORTCUT_GROUPS.map((group) => (
          <ShortcutList key={group} group={group} shortcuts={SHORTCUTS.filter((s) => s.group === group)} />
        ))}
      </div>
      <div className={`mt-6 ${buttonRow}`}>
        <button ref={doneRef} type="button" onClick={onClose} className={primaryButton}>
          Done
        </button>
      </div>
    </ModalFrame>
  );
}

function ShortcutList({ group, shortcuts }: { group: ShortcutGroup; shortcuts: readonly Shortcut[] }) {
  const headingId = useId();
  return (
    <section aria-labelledby={headingId}>
      <h3
        id={headingId}
        className="mb-2 text-xs font-semibold tracking-wide text-gray-600 uppercase dark:text-gray-300"
      >
        {group}
      </h3>
      <dl className="flex flex-col gap-2">
        {shortcuts.map((shortcut) => (
          <div key={`${shortcut.keys.join("+")} ${shortcut.what}`} className="flex items-baseline gap-3">
            <dt className="w-44 shrink-0 text-gray-700 dark:text-gray-200">
              <Keys keys={shortcut.keys} />
            </dt>
            <dd className="text-sm text-gray-700 dark:text-gray-200">{shortcut.what}</dd>
          </div>
        ))}
      </dl>
    </section>
  );
}

/** "Ctrl + Shift + Tab" as key caps, read out as written. */
function Keys({ keys }: { keys: readonly string[] }) {
  return (
    <span className="inline-flex flex-wrap items-baseline gap-1">
      {keys.map((key, index) => (
        <Fragment key={key}>
          {index > 0 && <span className="text-xs">+</span>}
          <kbd className="rounded border border-gray-300 bg-gray-50 px-1.5 py-0.5 font-mono text-xs text-gray-800 shadow-[0_1px_0_rgb(0_0_0/0.1)] dark:border-gray-600 dark:bg-gray-700 dark:text-gray-100">
            {key}
          </kbd>
        </Fragment>
      ))}
    </span>
  );
}
