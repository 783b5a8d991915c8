// Root view of the interface. For now it only shows the product's images and asks the host to
// close the splash window shortly after start; the settings, theme and app shell come later.
import { useEffect } from 'react';
import logoUrl from '@assets/images/logo-ostrelan.png';
import cardUrl from '@assets/images/ostrelan-card.png';
import codeHostUrl from '@assets/images/github.png';

const SPLASH_CLOSE_DELAY_MS = 500;

interface HostMessageHandler {
  postMessage(message: string): Promise<unknown>;
}

declare global {
  interface Window {
    webkit?: { messageHandlers?: { ostrelan?: HostMessageHandler } };
  }
}

// Temporary direct call of the host bridge until the command bridge exists.
function closeSplashscreen(): void {
  const handler = window.webkit?.messageHandlers?.ostrelan;
  if (!handler) return;
  const message = JSON.stringify({ cmd: 'close_splashscreen', args: {} });
  // The answer and any failure do not matter here.
  Promise.resolve()
    .then(() => handler.postMessage(message))
    .catch(() => undefined);
}

export function AppRoot() {
  useEffect(() => {
    const timer = window.setTimeout(closeSplashscreen, SPLASH_CLOSE_DELAY_MS);
    return () => window.clearTimeout(timer);
  }, []);

  return (
    <div className="relative flex min-h-screen flex-col items-center justify-center gap-6 overflow-hidden bg-white text-gray-800 dark:bg-gray-950 dark:text-white">
      <img src={cardUrl} alt="" aria-hidden="true" className="pointer-events-none absolute -right-24 -bottom-24 w-96 opacity-10" />
      <img src={logoUrl} alt="Logo Ostrelan" className="w-52" />
      <p className="text-sm text-gray-500 dark:text-gray-400">Still in development</p>
      <img src={codeHostUrl} alt="Github" className="h-6 w-6" />
    </div>
  );
}
