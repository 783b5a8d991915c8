// The status bar along the window's bottom edge: the product, its year and version, and the
// early-beta notice.
import { appInfo } from "../shared/appInfo";

export function StatusFooter() {
  return (
    <footer className="fixed inset-x-0 bottom-0 flex h-7 items-center justify-between border-t border-gray-200 bg-white/60 px-4 text-xs text-gray-500 backdrop-blur-sm select-none dark:border-gray-800 dark:bg-gray-900/80 dark:text-gray-400">
      <span>
        © {appInfo.year} {appInfo.name}
      </span>
      <span className="flex items-center gap-2">
        <span aria-hidden="true" className="h-2 w-2 rounded-full bg-orange-400" />
        Still in development
        <span className="text-gray-400 dark:text-gray-500">v{appInfo.version}</span>
      </span>
    </footer>
  );
}
