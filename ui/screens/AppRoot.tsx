// Root view of the interface: follows the theme, runs the start-up sequence once (settings load,
// then the splash window closes), and shows the app shell beside the toast host.
import { useEffect, useMemo, useSyncExternalStore } from "react";
import { createToastThemeSource, runStartup } from "../core";
import { AppShell } from "./shell/AppShell";
import { ToastHost } from "./shared/ToastHost";

export function AppRoot() {
  useEffect(() => {
    const startup = runStartup();
    return () => startup.stop();
  }, []);

  const toastTheme = useMemo(() => createToastThemeSource(), []);
  const theme = useSyncExternalStore(toastTheme.subscribe, toastTheme.getSnapshot);

  return (
    <>
      <AppShell />
      <ToastHost theme={theme === "dark" ? "dark" : "light"} />
    </>
  );
}
