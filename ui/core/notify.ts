// The toasts the interface raises, behind a small sink so this layer stays free of any view
// library: the toast host installs its own notifier at start; tests install a recording one.

export interface Notifier {
  success(text: string): void;
  info(text: string): void;
  /** `detail`, when given, says why: it is shown under the text. */
  error(text: string, detail?: string): void;
}

const silent: Notifier = { success() {}, info() {}, error() {} };

let sink: Notifier = silent;

export function setNotifier(next: Notifier | null): void {
  sink = next ?? silent;
}

export const notify: Notifier = {
  success: (text) => sink.success(text),
  info: (text) => sink.info(text),
  error: (text, detail) => sink.error(text, detail),
};
