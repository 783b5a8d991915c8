// Root view of the interface: follows the theme, runs the start-up sequence once (settings load,
// then the splash window closes), and shows the app shell beside the toast host and the import
// dialog, which files dropped anywhere on the window open.
import { useEffect, useMemo, useSyncExternalStore } from "react";
import { createToastThemeSource, runStartup } from "../core";
import { AppShell } from "./shell/AppShell";
import { ToastHost } from "./shared/ToastHost";
import { ImportDialog } from "./transfer/ImportDialog";
import { useFileDrop } from "./transfer/useFileDrop";

export function AppRoot() {
  useEffect(() => {
    const startup = runStartup();
    return () => startup.stop();
  }, []);

  useFileDrop();

  const toastTheme = useMemo(() => createToastThemeSource(), []);
  const theme = useSyncExternalStore(toastTheme.subscribe, toastTheme.getSnapshot);

  return (
    <>
      <AppShell />
      <ImportDialog />
      <ToastHost theme={theme === "dark" ? "dark" : "light"} />
    </>
  );
}
