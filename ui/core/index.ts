// The interface core: command bridge, database client, and per domain its service, controller
// and store, plus theme handling, toasts sink and the start-up sequence. No view code here.

export { invoke, setInvokeImplementation, resetInvokeImplementation, webkitTransport } from "./bridge/invoke";
export type { InvokeTransport } from "./bridge/invoke";
export { SqlClient } from "./db/SqlClient";
export type { QueryResult, Row, SqlValue } from "./db/SqlClient";
export { DatabaseService } from "./db/DatabaseService";
export { ObservableStore } from "./store/ObservableStore";
export { notify, setNotifier } from "./notify";
export type { Notifier } from "./notify";
export { newId, nowIso } from "./ids";

export type { Project, WorkspaceTab } from "./projects/types";
export { HOME_TAB, projectTabId } from "./projects/types";
export { WorkspaceStore, workspaceStore } from "./projects/WorkspaceStore";
export type { WorkspaceState } from "./projects/WorkspaceStore";
export { ProjectService } from "./projects/ProjectService";
export { ProjectController, projectController } from "./projects/ProjectController";

export { defaultSettings } from "./settings/defaultSettings";
export type { Settings, SettingValue } from "./settings/defaultSettings";
export { parseSettingValue, formatSettingValue } from "./settings/settingValues";
export { SettingsStore, settingsStore } from "./settings/SettingsStore";
export type { SettingsState } from "./settings/SettingsStore";
export { SettingsService } from "./settings/SettingsService";
export { SettingsController, settingsController } from "./settings/SettingsController";

export type { HttpResponse, RequestRecord, RequestChanges, RequestUpdate, HttpMethod, BodyType } from "./requests/types";
export { HTTP_METHODS, BODY_TYPES } from "./requests/types";
export { RequestStore, requestStore } from "./requests/RequestStore";
export type { RequestState, RequestsByProject } from "./requests/RequestStore";
export { RequestService } from "./requests/RequestService";
export { RequestController, requestController } from "./requests/RequestController";

export { DARK_QUERY } from "./theme/colorScheme";
export type { MatchMedia, SchemeQuery } from "./theme/colorScheme";
export { applyTheme, startThemeApplier } from "./theme/ThemeApplier";
export { createToastThemeSource, resolveToastTheme } from "./theme/toastTheme";
export type { ToastThemeSource } from "./theme/toastTheme";
export { runStartup, SPLASH_DELAY_MS } from "./startup/runStartup";
export type { StartupHandle, StartupOptions } from "./startup/runStartup";
