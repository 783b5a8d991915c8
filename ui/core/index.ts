// The interface core: command bridge, database client, and per domain its service, controller
// and store, plus the `{{variables}}` resolver, the JSON text scanning, theme handling, toasts
// sink and the start-up sequence. No view code here.

export { invoke, setInvokeImplementation, resetInvokeImplementation, webkitTransport } from "./bridge/invoke";
export type { InvokeTransport } from "./bridge/invoke";
export { withLargeStrings } from "./bridge/largeStrings";
export { SqlClient } from "./db/SqlClient";
export type { BatchStatement, QueryResult, Row, SqlValue } from "./db/SqlClient";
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

export type {
  HttpResponse,
  RequestRecord,
  RequestChanges,
  RequestUpdate,
  HttpMethod,
  BodyType,
  RequestContent,
  RequestParts,
  RequestSave,
  ResponseTiming,
} from "./requests/types";
export type { HttpSendOptions, RequestSettingOverrides } from "./requests/requestSettings";
export {
  appSendSettings,
  hasOverrides,
  isTimeLimit,
  MAX_TIME_LIMIT_MS,
  NO_OVERRIDES,
  sameOverrides,
  sendOptions,
  soundOverrides,
} from "./requests/requestSettings";
export { HTTP_METHODS, BODY_TYPES } from "./requests/types";
export { RequestStore, requestStore } from "./requests/RequestStore";
export type { RequestState, RequestsByProject } from "./requests/RequestStore";
export { RequestService } from "./requests/RequestService";
export {
  RequestController,
  requestController,
  REQUEST_GONE_TEXT,
  REQUEST_NAME_REQUIRED_TEXT,
} from "./requests/RequestController";
export { inLoadOrder } from "./requests/loadOrder";

export type {
  FolderContents,
  FolderNode,
  FolderRecord,
  MoveTarget,
  RequestNode,
  TreeItemRef,
  TreeNode,
} from "./folders/types";
export { compareKeys, inKeyOrder, keyAfter, placeAt } from "./folders/orderKeys";
export { buildTree, folderAndDescendants, folderPath, folderPaths, indexTree } from "./folders/tree";
export { itemKey, rowIndexByKey, rowKey, treeRows } from "./folders/treeRows";
export type { TreeRow } from "./folders/treeRows";
export type { TreeEntry, TreeIndex } from "./folders/tree";
export { deleteFolderQuestion, folderContents } from "./folders/folderContents";
export { GONE_TEXT, INTO_ITSELF_TEXT, moveRefusal, planMove } from "./folders/moveRules";
export type { MovePlan } from "./folders/moveRules";
export { FolderService } from "./folders/FolderService";
export type { FolderSettings } from "./folders/folderSettings";
export { NO_FOLDER_SETTINGS } from "./folders/folderSettings";
export type { Inheritance, InheritedHeader } from "./folders/inheritance";
export { headerName, inheritanceFor, NO_INHERITANCE, scopesWithFolders } from "./folders/inheritance";
export type { InheritedHeaderRow, InheritedHeaderState } from "./requests/inheritedParts";
export { inheritedHeaderRows, withInheritance } from "./requests/inheritedParts";
export { FolderStore, folderStore } from "./folders/FolderStore";
export type { FolderState } from "./folders/FolderStore";
export {
  FolderController,
  folderController,
  FOLDER_NAME_REQUIRED_TEXT,
  NEW_FOLDER_NAME,
} from "./folders/FolderController";

export type { KeyValueRow } from "./requests/keyValueRows";
export { countActiveRows, isBlankRow, sentRows } from "./requests/keyValueRows";
export type { UrlParts } from "./requests/queryString";
export { paramsFromUrl, splitUrl, syncParamsFromUrl, urlWithParams } from "./requests/queryString";
export type { HeaderMap } from "./requests/headers";
export { joinHeaders } from "./requests/headers";
export type { ApiKeyPlacement, AuthType, RequestAuth } from "./requests/auth";
export { AUTH_TYPES, INHERIT_AUTH, NO_AUTH, emptyAuth } from "./requests/auth";
export { FORM_BODY_TYPES, isFormBodyType } from "./requests/formFields";
export type { HttpRequestArgs } from "./requests/httpRequest";
export { buildHttpRequest, sendArgs } from "./requests/httpRequest";
export { fileBodyContentType, fileBodyName } from "./requests/fileBody";
export { chooseBodyFile, type ChosenBodyFile } from "./requests/chooseBodyFile";
export type { CurlImport, CurlRequest } from "./requests/curl/parseCurl";
export { isCurlCommand, parseCurl } from "./requests/curl/parseCurl";
export { toCurl } from "./requests/curl/toCurl";

export { DARK_QUERY } from "./theme/colorScheme";
export type { MatchMedia, SchemeQuery } from "./theme/colorScheme";
export { applyTheme, startThemeApplier } from "./theme/ThemeApplier";
export { createToastThemeSource, resolveToastTheme } from "./theme/toastTheme";
export type { ToastThemeSource } from "./theme/toastTheme";
export { runStartup, SPLASH_DELAY_MS } from "./startup/runStartup";
export type { StartupHandle, StartupOptions } from "./startup/runStartup";

export type { VariableRow, VariableScope, ScopedValue } from "./variables/variableScopes";
export { effectiveVariables } from "./variables/variableScopes";
export type { TemplateToken } from "./variables/templateTokens";
export { findTemplateTokens, isVariableName } from "./variables/templateTokens";
export type { SendContextSources } from "./variables/sendContext";
export { SendContext, isKnownDynamicName } from "./variables/sendContext";
export type { VariableErrorKind } from "./variables/variableErrors";
export { MAX_VARIABLE_DEPTH, VariableError } from "./variables/variableErrors";
export type { TemplateResult } from "./variables/TemplateResolver";
export { TemplateResolver, resolveTemplate } from "./variables/TemplateResolver";
export type { VariableToken } from "./variables/variableTokens";
export { listVariableTokens } from "./variables/variableTokens";

export type {
  EnvironmentRecord,
  ProjectVariables,
  SecretStoreInfo,
  SecretStoreKind,
  VariablesTable,
} from "./environments/types";
export { EMPTY_TABLE } from "./environments/types";
export { parseStoredVariables, storedVariablesText, UnreadableVariables } from "./environments/storedVariables";
export { EnvironmentService } from "./environments/EnvironmentService";
export { EnvironmentStore, environmentStore } from "./environments/EnvironmentStore";
export type { EnvironmentState } from "./environments/EnvironmentStore";
export { EnvironmentController, environmentController, NAME_REQUIRED_TEXT } from "./environments/EnvironmentController";
export { activeScopes, BASE_SCOPE_NAME } from "./environments/activeScopes";
export type { EffectiveOptions, EffectiveRequest } from "./requests/effectiveRequest";
export { effectiveRequest, resolveRequestContent } from "./requests/effectiveRequest";

// JSON text, read one code unit at a time: the body editor's colouring tokens and the response
// tree's validating reads.
export { STRING_TOKEN, TOKEN_KINDS } from "./jsonText/tokenKinds";
export type { TokenKind } from "./jsonText/tokenKinds";
export { isRegExpSpace } from "./jsonText/characters";
export { jsonNumberEnd, rawNumber } from "./jsonText/numbers";
export { decodeString, jsonStringEnd, rawString } from "./jsonText/jsonStrings";
export { hashKey, isArrayIndexKey } from "./jsonText/objectKeys";

export type {
  EnvironmentDocument,
  FolderDocument,
  ItemCounts,
  ItemDocument,
  ProjectDocument,
  RequestDocument,
} from "./transfer/projectDocument";
export { countItems } from "./transfer/projectDocument";
export { ImportError } from "./transfer/importErrors";
export type { Loss } from "./transfer/importErrors";
export { parseImport } from "./transfer/parseImport";
export type { ImportFile, ImportResult } from "./transfer/parseImport";
export { MAX_IMPORT_BYTES } from "./transfer/readTree";
export { exportOstrelan } from "./transfer/ostrelanFormat";
export { exportPostman } from "./transfer/postmanExport";
export type { PostmanExport } from "./transfer/postmanExport";
export { exportNotices } from "./transfer/exportNotices";
export type { ExportNotices } from "./transfer/exportNotices";

// Import and export as the screens use them: the dialogs' state and the controller.
export { transferController, fileNameFor } from "./transfer/TransferController";
export type { ExportFormat, PreparedExport, SavedExport } from "./transfer/TransferController";
export { transferStore } from "./transfer/TransferStore";
export type { ImportState, ImportedProjectReport } from "./transfer/TransferStore";
export { ExportError } from "./transfer/projectFromStore";

// The history of sends: recording (masked), the lists, opening an entry, clearing.
export { historyController, HistoryController, ENTRY_GONE_TEXT } from "./history/HistoryController";
export { historyStore, HistoryStore } from "./history/HistoryStore";
export type { HistoryState, HistoryLists } from "./history/HistoryStore";
export type { HistorySummary } from "./history/historySummary";
export type { HistoryGroup } from "./history/historyGroups";
export { historyGroups, matchesSearch, outcomeText, timeOfDay, dayLabel } from "./history/historyGroups";
export type { OpenedEntry } from "./history/openedEntry";
export { contentFromRecorded, UnreadableEntry } from "./history/openedEntry";
export type { HistoryDetails, RecordedContent, RecordedResponse } from "./history/historyDetails";
export { DETAILS_VERSION, readDetails } from "./history/historyDetails";
export type { BuiltEntry, HistoryRow, SendOutcome, SendRecording } from "./history/historyEntry";
export { buildEntry, CANCELLED_TEXT, MAX_KEPT_BODY_BYTES } from "./history/historyEntry";
export type { HistoryLimits } from "./history/historyLimits";
export { DEFAULT_HISTORY_LIMITS } from "./history/historyLimits";
export { HistoryService } from "./history/HistoryService";
export { MASK, SecretMasker } from "./history/secretMasking";

// A response's raw bytes, kept by the host: what the body is, its size, the name it saves under,
// reading them for a preview, saving, releasing, and a send's progress.
export type { KeptBody } from "./requests/types";
export { byteSizeText, responseByteSize, utf8ByteLength } from "./responses/byteSize";
export { headerIn, mediaTypeOf, extensionFor } from "./responses/mediaType";
export type { BodyKind, BodySource } from "./responses/bodyKind";
export { bodyKind, headLooksBinary, kindOfMediaType, PREVIEW_TYPES } from "./responses/bodyKind";
export type { NamedResponse } from "./responses/responseFileName";
export {
  dispositionFileName,
  extendedValue,
  plainFileName,
  responseFileName,
  urlFileName,
} from "./responses/responseFileName";
export type { SendProgress } from "./responses/ResponseController";
export { BYTES_PIECE, ResponseController, responseController } from "./responses/ResponseController";
export { BodySearch } from "./responses/search/BodySearch";
export { HostBodySearch } from "./responses/search/HostBodySearch";
export type { BodyTree, HostLine, HostMatches } from "./responses/hostBody";
export { TREE_IN_HOST_BYTES, keptText, searchKept, treeLines } from "./responses/hostBody";
export type { SearchProgress } from "./responses/search/BodySearch";
export type { MatchSpans } from "./responses/search/MatchFinder";
export { literalPattern } from "./responses/search/searchQuery";
export type { SearchQuery, SearchScope } from "./responses/search/searchQuery";
export { BodyFilter } from "./responses/filter/BodyFilter";
export type { FilterBody, FilterResult, FilterChannel, OpenFilterChannel } from "./responses/filter/BodyFilter";
export { FilterSession } from "./responses/filter/filterSession";
export type { FilterAnswer, FilterRequest } from "./responses/filter/filterSession";
