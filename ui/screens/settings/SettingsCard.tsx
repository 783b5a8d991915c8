// The frame every card of the settings dialog shares: an icon and a heading, then its rows, each
// a label with a hint on the left and its control on the right, divided by a line.
import type { ComponentType, ReactNode } from "react";
import type { LucideProps } from "lucide-react";

export interface SettingsCardProps {
  title: string;
  Icon: ComponentType<LucideProps>;
  children: ReactNode;
}

export function SettingsCard({ title, Icon, children }: SettingsCardProps) {
  return (
    <section className="rounded-2xl border border-gray-100 bg-white shadow-sm dark:border-gray-800 dark:bg-gray-900">
      <div className="flex items-center gap-3 border-b border-gray-100 p-6 dark:border-gray-800">
        <div className="rounded-lg bg-blue-100 p-2 dark:bg-blue-900/30">
          <Icon size={20} aria-hidden="true" className="text-blue-600 dark:text-blue-400" />
        </div>
        <h3 className="text-lg font-semibold text-gray-900 dark:text-white">{title}</h3>
      </div>
      <div className="flex flex-col gap-6 p-6">{children}</div>
    </section>
  );
}

export interface SettingRowProps {
  label: string;
  hint: string;
  /** The hint's id, for a control that is described by it. */
  hintId?: string;
  Icon?: ComponentType<LucideProps>;
  divided?: boolean;
  children: ReactNode;
}

export function SettingRow({ label, hint, hintId, Icon, divided = false, children }: SettingRowProps) {
  return (
    <div
      className={`flex items-center justify-between gap-6 ${divided ? "border-t border-gray-100 pt-6 dark:border-gray-800" : ""}`}
    >
      <div className="flex items-center gap-3">
        {Icon && <Icon size={18} aria-hidden="true" className="text-gray-400" />}
        <div>
          <p className="text-sm font-medium text-gray-900 dark:text-gray-200">{label}</p>
          <p id={hintId} className="text-xs text-gray-500 dark:text-gray-400">
            {hint}
          </p>
        </div>
      </div>
      {children}
    </div>
  );
}
