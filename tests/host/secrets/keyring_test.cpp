// The Secret Service store, against a real gnome-keyring: run only through with-keyring.sh, which
// gives the process a private session bus with an unlocked keyring of its own.
#include <gtest/gtest.h>
#include <libsecret/secret.h>

#include <map>
#include <string>

#include "glib/owned.h"
#include "secrets_test_support.h"

namespace ostrelan::secrets::test {
namespace {

// The schema as another program (secret-tool, a backup tool) sees the items, written out here
// rather than taken from the plugin, so a change to it shows up as a failing test.
const SecretSchema& variable_schema() {
  static const SecretSchema schema = [] {
    SecretSchema s{};
    s.name = "dev.pelloric.ostrelan.Variable";
    s.flags = SECRET_SCHEMA_NONE;
    s.attributes[0] = {"project", SECRET_SCHEMA_ATTRIBUTE_STRING};
    s.attributes[1] = {"environment", SECRET_SCHEMA_ATTRIBUTE_STRING};
    s.attributes[2] = {"name", SECRET_SCHEMA_ATTRIBUTE_STRING};
    return s;
  }();
  return schema;
}

struct Item {
  std::string label;
  std::string value;
  std::map<std::string, std::string> attributes;
};

// Every item of the schema whose attributes include `match`, read with libsecret directly.
std::vector<Item> items_matching(const std::map<std::string, std::string>& match) {
  glib::HashTable table(g_hash_table_new(g_str_hash, g_str_equal));
  for (const auto& [k, v] : match)
    g_hash_table_insert(table.get(), const_cast<char*>(k.c_str()), const_cast<char*>(v.c_str()));
  GError* raw_error = nullptr;
  glib::Object<SecretService> service(secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, nullptr, &raw_error));
  glib::Error error(raw_error);
  if (!service) throw std::runtime_error(std::string("no Secret Service: ") + error->message);
  glib::ObjectList found(secret_service_search_sync(
      service.get(), &variable_schema(), table.get(),
      static_cast<SecretSearchFlags>(SECRET_SEARCH_ALL | SECRET_SEARCH_LOAD_SECRETS), nullptr, &raw_error));
  glib::Error search_error(raw_error);
  if (search_error) throw std::runtime_error(std::string("search failed: ") + search_error->message);
  std::vector<Item> items;
  for (GList* l = found.get(); l; l = l->next) {
    auto* item = SECRET_ITEM(l->data);
    Item out;
    glib::Text label(secret_item_get_label(item));
    out.label = label.get();
    glib::Owned<SecretValue, secret_value_unref> value(secret_item_get_secret(item));
    if (value) {
      gsize length = 0;
      const gchar* bytes = secret_value_get(value.get(), &length);
      out.value.assign(bytes, length);
    }
    glib::HashTable attributes(secret_item_get_attributes(item));
    GHashTableIter it;
    gpointer k, v;
    g_hash_table_iter_init(&it, attributes.get());
    while (g_hash_table_iter_next(&it, &k, &v)) out.attributes[static_cast<char*>(k)] = static_cast<char*>(v);
    items.push_back(std::move(out));
  }
  return items;
}

class KeyringTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(std::getenv("DBUS_SESSION_BUS_ADDRESS"), nullptr) << "run through with-keyring.sh";
  }
  // Each test starts from an empty keyring of our schema, whatever an earlier test left.
  void TearDown() override {
    SecretsApp app;
    for (const char* project : {"p", "p1", "p2", "p3", "q", "odd \"project\""}) app.remove({{"projectId", project}});
  }
};

TEST_F(KeyringTest, StoreAnswersSecretService) {
  TempConfigHome home;
  SecretsApp app;
  Answer a = app.secrets("store", Json::object());
  ASSERT_TRUE(a.ok) << a.value.dump();
  EXPECT_EQ(plain(a.value), plain(Json({{"store", "secret-service"}, {"path", secrets_file(home).string()}})));
}

TEST_F(KeyringTest, ScopesRoundTrip) { check_scopes("secret-service"); }

TEST_F(KeyringTest, OddValuesRoundTrip) { check_odd_values("secret-service"); }

TEST_F(KeyringTest, ItemsCarryTheSchemaAndNeverReachTheFile) {
  TempConfigHome home;
  SecretsApp app;
  app.replace("p", "dev", {{"token", "tok-1"}, {"empty", ""}});
  app.replace("p", nullptr, {{"token", "base-tok"}});

  std::vector<Item> dev = items_matching({{"project", "p"}, {"environment", "dev"}, {"name", "token"}});
  ASSERT_EQ(dev.size(), 1u);
  EXPECT_EQ(dev[0].value, "tok-1");
  EXPECT_EQ(dev[0].label, "Ostrelan variable token");
  EXPECT_EQ(dev[0].attributes, (std::map<std::string, std::string>{{"project", "p"},
                                                                   {"environment", "dev"},
                                                                   {"name", "token"},
                                                                   {"xdg:schema", "dev.pelloric.ostrelan.Variable"}}));
  std::vector<Item> base = items_matching({{"project", "p"}, {"environment", ""}});
  ASSERT_EQ(base.size(), 1u);
  EXPECT_EQ(base[0].value, "base-tok");
  EXPECT_EQ(items_matching({{"project", "p"}}).size(), 3u);
  EXPECT_FALSE(std::filesystem::exists(secrets_file(home)));  // never created while the keyring answers

  app.remove({{"projectId", "p"}, {"environmentId", "dev"}});
  EXPECT_EQ(items_matching({{"project", "p"}, {"environment", "dev"}}).size(), 0u);
  EXPECT_EQ(items_matching({{"project", "p"}}).size(), 1u);
  app.remove({{"projectId", "p"}});
  EXPECT_EQ(items_matching({{"project", "p"}}).size(), 0u);
}

// Values written to the file while the keyring could not be reached are still read once it
// answers again, win over the keyring's older ones, and leave the file with the scope's next write.
TEST_F(KeyringTest, FileEntriesMergeUntilTheScopeIsWrittenAgain) {
  TempConfigHome home;
  SecretsApp app;
  app.replace("p", nullptr, {{"both", "older, in the keyring"}, {"keyring-only", "k"}});
  write_bytes(secrets_file(home), R"({"version": 1, "projects": {
      "p": {"": {"both": "newer, from the file", "file-only": "f"}, "dev": {"other-scope": "o"}},
      "q": {"": {"other-project": "q"}}}})");

  Json merged = app.read("p", nullptr);
  EXPECT_EQ(plain(merged),
            plain(Json({{"values", {{"both", "newer, from the file"}, {"keyring-only", "k"}, {"file-only", "f"}}},
                        {"store", "secret-service"}})));
  EXPECT_EQ(plain(app.read("p", "dev")["values"]), plain(Json({{"other-scope", "o"}})));

  // The interface writes back what it read: now all in the keyring, and the scope gone from the file.
  app.replace("p", nullptr, merged["values"]);
  EXPECT_EQ(plain(app.read("p", nullptr)), plain(merged));
  EXPECT_EQ(items_matching({{"project", "p"}, {"environment", ""}}).size(), 3u);
  EXPECT_EQ(
      plain(Json::parse(read_bytes(secrets_file(home)))),
      plain(Json({{"version", 1},
                  {"projects", {{"p", {{"dev", {{"other-scope", "o"}}}}}, {"q", {{"", {{"other-project", "q"}}}}}}}})));
  EXPECT_EQ(file_mode(secrets_file(home)), 0600u);

  // A delete clears both places.
  app.remove({{"projectId", "p"}});
  EXPECT_EQ(plain(app.read("p", "dev")["values"]), plain(Json::object()));
  EXPECT_EQ(plain(app.read("p", nullptr)["values"]), plain(Json::object()));
  EXPECT_EQ(plain(Json::parse(read_bytes(secrets_file(home)))),
            plain(Json({{"version", 1}, {"projects", {{"q", {{"", {{"other-project", "q"}}}}}}}})));
}

}  // namespace
}  // namespace ostrelan::secrets::test

namespace ostrelan::secrets::test {
namespace {

// Locks the default collection, as a desktop does at screen lock or after a timeout.
void lock_default_collection() {
  GError* raw_error = nullptr;
  glib::Object<SecretService> service(secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, nullptr, &raw_error));
  glib::Error error(raw_error);
  ASSERT_TRUE(service) << error->message;
  glib::Object<SecretCollection> collection(secret_collection_for_alias_sync(
      service.get(), SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, nullptr, &raw_error));
  glib::Error alias_error(raw_error);
  ASSERT_TRUE(collection) << (alias_error ? alias_error->message : "no default collection");
  GList objects{collection.get(), nullptr, nullptr};
  GList* locked = nullptr;
  secret_service_lock_sync(service.get(), &objects, nullptr, &locked, &raw_error);
  glib::ObjectList locked_list(locked);
  glib::Error lock_error(raw_error);
  ASSERT_FALSE(lock_error) << lock_error->message;
  ASSERT_EQ(g_list_length(locked), 1u);
}

// With no display the unlock prompt cannot be shown, so the collection stays locked: every command
// answers that, and none touches the file instead. Its own process and keyring (the collection
// cannot be unlocked again without a prompt), through with-keyring.sh.
TEST(KeyringLockedTest, LockedKeyringNotUnlockedIsAnError) {
  TempConfigHome home;
  SecretsApp app;
  app.replace("p", nullptr, {{"token", "t"}});
  lock_default_collection();
  const Json calls[][2] = {
      {"read", {{"projectId", "p"}, {"environmentId", nullptr}}},
      {"replace", {{"projectId", "p"}, {"environmentId", nullptr}, {"values", {{"token", "new"}}}}},
      {"delete", {{"projectId", "p"}}},
      // A scope with no items yet: the store itself meets the locked collection.
      {"replace", {{"projectId", "q"}, {"environmentId", "dev"}, {"values", {{"token", "new"}}}}},
  };
  for (const auto& call : calls) {
    Answer a = app.secrets(call[0].get<std::string>(), call[1]);
    EXPECT_FALSE(a.ok) << call[0];
    EXPECT_EQ(a.value, "The keyring is locked and was not unlocked") << call[0];
  }
  EXPECT_FALSE(std::filesystem::exists(secrets_file(home)));
}

}  // namespace
}  // namespace ostrelan::secrets::test
