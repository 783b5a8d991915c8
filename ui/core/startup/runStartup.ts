// The interface's start-up: apply the theme from the built-in settings at once, load the
// settings, and 500 ms after that load has finished (successfully or not) ask the host to close
// the splash window. The project list loads at the same moment from the home screen's project
// panel, which is created with the app shell.

import { invoke } from "../bridge/invoke";
import { settingsController } from "../settings/SettingsController";
import { startThemeApplier, type ThemeOptions } from "../theme/ThemeApplier";

export const SPLASH_DELAY_MS = 500;

export type StartupOptions = ThemeOptions;

export interface StartupHandle {
  /** Settles once the splash window has been asked to close. */
  readonly done: Promise<void>;
  /** Stops following the theme setting. */
  stop(): void;
}

function wait(ms: number): Promise<void> {
  return new Promise((resolve) => setTimeout(resolve, ms));
}

async function loadAndCloseSplash(): Promise<void> {
  await settingsController.loadSettings();
  await wait(SPLASH_DELAY_MS);
  await invoke("close_splashscreen").catch(() => undefined);
}

let sequence: Promise<void> | null = null;

/**
 * Starts following the theme and, once per page, runs the loading sequence. A second call (a
 * root view mounted again) only restarts the theme and shares the sequence already under way.
 */
export function runStartup(options: StartupOptions = {}): StartupHandle {
  const stop = startThemeApplier(options);
  sequence ??= loadAndCloseSplash();
  return { done: sequence, stop };
}
