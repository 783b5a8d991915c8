#include "db/migration.h"

namespace ostrelan::db {
namespace {

// The texts are stored and digested byte for byte: their checksums are recorded in every
// database that applied them, so any edit here makes existing files refuse to load.
constexpr char kCreateProjectsTable[] = R"sql(CREATE TABLE IF NOT EXISTS projects (
  uid TEXT PRIMARY KEY,
  name TEXT NOT NULL,
  description TEXT,
  iconColor TEXT,
  lastOpenAt DATETIME,
  created_at DATETIME DEFAULT CURRENT_TIMESTAMP
);
)sql";

constexpr char kCreateCoreTables[] = R"sql(-- Environments table
CREATE TABLE IF NOT EXISTS environments (
  id TEXT PRIMARY KEY,
  project_id TEXT NOT NULL,
  name TEXT NOT NULL,
  variables TEXT NOT NULL,
  created_at DATETIME DEFAULT CURRENT_TIMESTAMP,
  FOREIGN KEY(project_id) REFERENCES projects(uid) ON DELETE CASCADE
);

-- Collections (Folders) table
CREATE TABLE IF NOT EXISTS collections (
  id TEXT PRIMARY KEY,
  project_id TEXT NOT NULL,
  parent_id TEXT, -- For nested folders (can be NULL)
  name TEXT NOT NULL,
  created_at DATETIME DEFAULT CURRENT_TIMESTAMP,
  FOREIGN KEY(project_id) REFERENCES projects(uid) ON DELETE CASCADE,
  FOREIGN KEY(parent_id) REFERENCES collections(id) ON DELETE CASCADE
);

-- Requests table
CREATE TABLE IF NOT EXISTS requests (
  id TEXT PRIMARY KEY,
  collection_id TEXT, -- Can be NULL if at root of project
  project_id TEXT NOT NULL,
  name TEXT NOT NULL,
  method TEXT NOT NULL,
  url TEXT NOT NULL,
  created_at DATETIME DEFAULT CURRENT_TIMESTAMP,
  FOREIGN KEY(collection_id) REFERENCES collections(id) ON DELETE SET NULL,
  FOREIGN KEY(project_id) REFERENCES projects(uid) ON DELETE CASCADE
);

-- Request Headers
CREATE TABLE IF NOT EXISTS request_headers (
  id TEXT PRIMARY KEY,
  request_id TEXT NOT NULL,
  key TEXT NOT NULL,
  value TEXT NOT NULL,
  is_active INTEGER DEFAULT 1,
  FOREIGN KEY(request_id) REFERENCES requests(id) ON DELETE CASCADE
);

-- Request Params (Query)
CREATE TABLE IF NOT EXISTS request_params (
  id TEXT PRIMARY KEY,
  request_id TEXT NOT NULL,
  key TEXT NOT NULL,
  value TEXT NOT NULL,
  is_active INTEGER DEFAULT 1,
  FOREIGN KEY(request_id) REFERENCES requests(id) ON DELETE CASCADE
);

-- Request Body
CREATE TABLE IF NOT EXISTS request_body (
  id TEXT PRIMARY KEY,
  request_id TEXT NOT NULL,
  body_type TEXT NOT NULL, -- 'none', 'json', 'form-data', 'x-www-form-urlencoded', 'raw'
  raw_data TEXT, -- Content for raw/json
  FOREIGN KEY(request_id) REFERENCES requests(id) ON DELETE CASCADE
);

-- Request Auth
CREATE TABLE IF NOT EXISTS request_auth (
  id TEXT PRIMARY KEY,
  request_id TEXT NOT NULL,
  auth_type TEXT NOT NULL, -- 'none', 'bearer', 'basic', 'apikey'
  auth_data TEXT, -- JSON configuration
  FOREIGN KEY(request_id) REFERENCES requests(id) ON DELETE CASCADE
);
)sql";

constexpr char kCreateSettingsTable[] = R"sql(-- Settings table
CREATE TABLE IF NOT EXISTS settings (
  key TEXT PRIMARY KEY,
  value TEXT NOT NULL,
  description TEXT,
  created_at DATETIME DEFAULT CURRENT_TIMESTAMP,
  updated_at DATETIME DEFAULT CURRENT_TIMESTAMP
);

-- Insert default settings
INSERT OR IGNORE INTO settings (key, value, description) VALUES 
('theme', 'auto', 'Application theme (auto, light, dark)'),
('language', 'en', 'Application language'),
('editor_font_size', '14', 'Font size for code editors'),
('word_wrap', 'true', 'Toggle word wrap in editors'),
('ssl_verification', 'true', 'Verify SSL certificates'),
('request_timeout', '30000', 'Global request timeout in ms'),
('follow_redirects', 'true', 'Automatically follow HTTP redirects'),
('telemetry', 'false', 'Allow anonymous usage data');
)sql";

// Each project's base variables (a JSON array of rows, the form environments.variables holds) and
// the environment its requests resolve against, NULL for none. Deleting the project or the
// environment takes its part of the row with it.
constexpr char kCreateProjectVariablesTable[] = R"sql(CREATE TABLE IF NOT EXISTS project_variables (
  project_id TEXT PRIMARY KEY,
  variables TEXT NOT NULL DEFAULT '[]',
  active_environment_id TEXT,
  FOREIGN KEY(project_id) REFERENCES projects(uid) ON DELETE CASCADE,
  FOREIGN KEY(active_environment_id) REFERENCES environments(id) ON DELETE SET NULL
);
CREATE INDEX IF NOT EXISTS environments_by_project ON environments(project_id);
)sql";

// Where each request and folder stands among the items of its folder (or of the project's top
// level), and whether a folder is shown closed. The keys are fractional order keys compared as
// plain text, so moving an item rewrites that item alone; NULL marks a row from before, which
// keeps its old place (requests in the order they were written, folders by creation) until it
// is moved. The indexes serve loading a project's tree and the cascades that follow a folder.
constexpr char kAddTreeOrder[] = R"sql(ALTER TABLE requests ADD COLUMN sort_key TEXT;
ALTER TABLE collections ADD COLUMN sort_key TEXT;
ALTER TABLE collections ADD COLUMN collapsed INTEGER NOT NULL DEFAULT 0;
CREATE INDEX IF NOT EXISTS collections_by_project ON collections(project_id);
CREATE INDEX IF NOT EXISTS collections_by_parent ON collections(parent_id);
CREATE INDEX IF NOT EXISTS requests_by_collection ON requests(collection_id);
)sql";

// What a folder lays on every request inside it: headers and variables (JSON arrays of rows, the
// forms request editors and variable tables keep) and an authorization, 'inherit' passing the
// question on to the folder above. A request may switch inherited headers off by name
// (a JSON array of lower-case names).
constexpr char kAddFolderSettings[] = R"sql(ALTER TABLE collections ADD COLUMN headers TEXT NOT NULL DEFAULT '[]';
ALTER TABLE collections ADD COLUMN variables TEXT NOT NULL DEFAULT '[]';
ALTER TABLE collections ADD COLUMN auth_type TEXT NOT NULL DEFAULT 'inherit';
ALTER TABLE collections ADD COLUMN auth_data TEXT;
ALTER TABLE requests ADD COLUMN inherited_headers_off TEXT NOT NULL DEFAULT '[]';
)sql";

// A request may set its own time limit (ms, 0 for none), certificate check and redirect
// following; NULL leaves each to the application's setting. Every send is kept in the project's
// history: the columns a list, a search and the caps read, the rest (the request as sent, with its
// secrets masked, and the response head) as one JSON text in `details`. Bodies sit in a table of
// their own so listing never reads them, and go with their entry. The request_* indexes serve
// deleting and reading a request's parts.
constexpr char kAddHistoryAndRequestSettings[] = R"sql(ALTER TABLE requests ADD COLUMN timeout_ms INTEGER;
ALTER TABLE requests ADD COLUMN verify_certificates INTEGER;
ALTER TABLE requests ADD COLUMN follow_redirects INTEGER;
CREATE TABLE IF NOT EXISTS history_entries (
  id TEXT PRIMARY KEY,
  project_id TEXT NOT NULL,
  request_id TEXT,
  sent_at TEXT NOT NULL,
  method TEXT NOT NULL,
  url TEXT NOT NULL,
  outcome TEXT NOT NULL,
  status INTEGER,
  time_ms INTEGER,
  size INTEGER,
  body_bytes INTEGER NOT NULL DEFAULT 0,
  details TEXT NOT NULL,
  FOREIGN KEY(project_id) REFERENCES projects(uid) ON DELETE CASCADE,
  FOREIGN KEY(request_id) REFERENCES requests(id) ON DELETE SET NULL
);
CREATE INDEX IF NOT EXISTS history_by_project ON history_entries(project_id, sent_at);
CREATE INDEX IF NOT EXISTS history_by_request ON history_entries(request_id, sent_at);
CREATE TABLE IF NOT EXISTS history_bodies (
  entry_id TEXT PRIMARY KEY,
  body TEXT NOT NULL,
  FOREIGN KEY(entry_id) REFERENCES history_entries(id) ON DELETE CASCADE
);
CREATE INDEX IF NOT EXISTS request_headers_by_request ON request_headers(request_id);
CREATE INDEX IF NOT EXISTS request_params_by_request ON request_params(request_id);
CREATE INDEX IF NOT EXISTS request_body_by_request ON request_body(request_id);
CREATE INDEX IF NOT EXISTS request_auth_by_request ON request_auth(request_id);
)sql";

// The JSONPath filter last typed under a request's response; NULL when it has none. It is kept
// as typed, sound or not, and goes with the request.
constexpr char kAddResponseFilter[] = R"sql(ALTER TABLE requests ADD COLUMN response_filter TEXT;
)sql";

}  // namespace

std::vector<Migration> ostrelan_migrations() {
  return {
      {1, "create_projects_table", kCreateProjectsTable, true},
      {2, "create_core_tables", kCreateCoreTables, true},
      {3, "create_settings_table", kCreateSettingsTable, true},
      {4, "create_project_variables_table", kCreateProjectVariablesTable, true},
      {5, "add_tree_order", kAddTreeOrder, true},
      {6, "add_folder_settings", kAddFolderSettings, true},
      {7, "add_history_and_request_settings", kAddHistoryAndRequestSettings, true},
      {8, "add_response_filter", kAddResponseFilter, true},
  };
}

}  // namespace ostrelan::db
