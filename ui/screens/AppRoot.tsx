// Root view of the interface: follows the theme, runs the start-up sequence once (settings and
// projects load, then the splash window closes), and hosts the toasts. The app shell with its
// screens takes the place of the placeholder below as it lands.
import { useEffect, useMemo, useSyncExternalStore } from 'react';
import { ToastContainer, toast } from 'react-toastify';
import 'react-toastify/dist/ReactToastify.css';
import { createToastThemeSource, runStartup, setNotifier } from '../core';
import logoUrl from '@assets/images/logo-ostrelan.png';
import cardUrl from '@assets/images/ostrelan-card.png';
import codeHostUrl from '@assets/images/github.png';

setNotifier({
  success: (text) => toast.success(text),
  info: (text) => toast.info(text),
  error: (text) => toast.error(text),
});

export function AppRoot() {
  useEffect(() => {
    const startup = runStartup();
    return () => startup.stop();
  }, []);

  const toastTheme = useMemo(() => createToastThemeSource(), []);
  const theme = useSyncExternalStore(toastTheme.subscribe, toastTheme.getSnapshot);

  return (
    <>
      <div className="relative flex min-h-screen flex-col items-center justify-center gap-6 overflow-hidden bg-white text-gray-800 dark:bg-gray-950 dark:text-white">
        <img src={cardUrl} alt="" aria-hidden="true" className="pointer-events-none absolute -right-24 -bottom-24 w-96 opacity-10" />
        <img src={logoUrl} alt="Logo Ostrelan" className="w-52" />
        <p className="text-sm text-gray-500 dark:text-gray-400">Still in development</p>
        <img src={codeHostUrl} alt="Github" className="h-6 w-6" />
      </div>
      <ToastContainer position="bottom-right" theme={theme === 'dark' ? 'dark' : 'light'} />
    </>
  );
}
