// The registry both executables build: plugin order and the host's own commands.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <future>

#include "app/assemble.h"
#include "response_body/tree_search.h"
#include "http/curl_global.h"
#include "http/io_loop.h"
#include "manifest/capabilities.h"
#include "manifest/version.h"

using namespace ostrelan;

namespace {

// The harness's application (no windows, scripted file dialogs), counting the splash's closing.
class CountingApp : public HeadlessApp {
 public:
  void close_splashscreen() override { ++calls; }
  std::atomic<int> calls{0};
};

Answer call(CommandRegistry& registry, const std::string& cmd, Json args, const std::string& window = "main") {
  std::promise<Answer> answered;
  CallOrigin origin{window,
                    window == "main" ? "ostrelan://localhost/index.html" : "ostrelan://localhost/splashscreen.html"};
  registry.dispatch(cmd, std::move(args), origin, [&](Answer a) { answered.set_value(std::move(a)); });
  return answered.get_future().get();
}

TEST(Assemble, PluginsInOrderAndHostCommands) {
  http::CurlGlobal curl;
  KeptBodies kept_bodies;
  response_body::KeptTrees kept_trees(kept_bodies);
  response_body::BodySearches body_searches = response_body::searches_over(kept_trees);
  http::IoLoop io_loop;
  LargeStringStore large_strings;
  ThreadPool pool(2);
  CommandRegistry registry(pool, manifest::allows_call);
  CountingApp app;
  assemble_commands(registry, app, {io_loop, large_strings, kept_bodies, kept_trees, body_searches});
  EXPECT_EQ(registry.plugin_names(), (std::vector<std::string>{"sql", "opener", "http", "app", "secrets", "files"}));
  EXPECT_EQ(registry.page_scripts().size(), 1u);  // the opener's link handling

  // close_splashscreen: from either window, answers null every time.
  for (const char* window : {"splashscreen", "main", "main"}) {
    Answer a = call(registry, "close_splashscreen", Json::object(), window);
    EXPECT_TRUE(a.ok);
    EXPECT_TRUE(a.value.is_null());
  }
  EXPECT_EQ(app.calls, 3);

  // The file dialogs are the application's: a dialog the user cancels answers null.
  app.queue_file_dialog_answer(std::nullopt);
  EXPECT_EQ(call(registry, "plugin:files|choose_import", Json::object()).value, nullptr);
  EXPECT_EQ(call(registry, "plugin:files|choose_import", Json::object(), "splashscreen").value,
            "Command plugin:files|choose_import not allowed by ACL");

  EXPECT_EQ(call(registry, "plugin:app|version", Json::object()).value, std::string(manifest::kVersion));
  EXPECT_EQ(call(registry, "plugin:app|identifier", Json::object()).value, "dev.pelloric.ostrelan");
  EXPECT_EQ(call(registry, "plugin:app|version", Json::object(), "splashscreen").value,
            "Command plugin:app|version not allowed by ACL");
  EXPECT_EQ(call(registry, "plugin:window|inner_size", Json::object()).value,
            "Command plugin:window|inner_size not found");
  EXPECT_EQ(call(registry, "plugin:http|fetch", Json::object()).value, "Command plugin:http|fetch not allowed by ACL");
  EXPECT_EQ(call(registry, "make_http_request", {{"method", "GET"}}).value,
            "invalid args `url` for command `make_http_request`: command make_http_request missing required key url");
  // cancel_http_request, from wherever make_http_request may be called: null with nothing to cancel.
  for (const char* window : {"main", "splashscreen"}) {
    Answer a = call(registry, "cancel_http_request", {{"requestId", "nothing-in-flight"}}, window);
    EXPECT_TRUE(a.ok && a.value.is_null()) << window << ": " << a.value.dump();
  }
  EXPECT_EQ(call(registry, "cancel_http_request", Json::object()).value,
            "invalid args `requestId` for command `cancel_http_request`: command cancel_http_request missing required "
            "key requestId");
  // large_string_piece, from either window: nothing was kept for this caller.
  for (const char* window : {"main", "splashscreen"})
    EXPECT_EQ(call(registry, "large_string_piece", {{"id", "0123"}, {"piece", 0}}, window).value,
              "no such piece of a large string")
        << window;
  // The kept response bodies: read and let go from wherever a request may be sent; saved to a
  // file only by the main window's own page.
  ASSERT_TRUE(kept_bodies.keep("r1", "hello"));
  EXPECT_EQ(call(registry, "response_bytes", {{"key", "r1"}}, "splashscreen").value,
            (Json{{"size", 5}, {"base64", "aGVsbG8="}}));
  EXPECT_EQ(call(registry, "release_response", {{"key", "r1"}}).value, nullptr);
  EXPECT_EQ(call(registry, "response_bytes", {{"key", "r1"}}).value,
            "the response is no longer kept: send the request again");
  EXPECT_EQ(
      call(registry, "plugin:files|save_response", {{"key", "r1"}, {"suggested_name", "a"}}, "splashscreen").value,
      "Command plugin:files|save_response not allowed by ACL");
  // The kept trees of large JSON bodies: read from wherever a request may be sent, and let go
  // with their body by release_response.
  ASSERT_TRUE(kept_bodies.keep("r2", "[1]"));
  auto tree = response_body::build_json_tree(std::make_shared<const std::string>("[1]"), nullptr);
  ASSERT_TRUE(tree && kept_trees.keep("r2", std::move(*tree)));
  EXPECT_EQ(call(registry, "response_text", {{"key", "r2"}}, "splashscreen").value, "[1]");
  EXPECT_EQ(call(registry, "response_tree_lines", {{"key", "r2"}, {"first", 1}, {"count", 1}}, "splashscreen").value,
            Json::parse(R"({"lines":[[1,1,null,null,1,"1",0,-1]]})"));
  const Json search{{"key", "r2"}, {"query", {{"text", "1"}}}, {"from", 0}, {"count", 10}};
  EXPECT_EQ(call(registry, "response_search", search, "splashscreen").value,
            Json::parse(R"({"count":1,"offsets":[1],"lengths":[1],"lines":[1]})"));
  EXPECT_EQ(call(registry, "release_response", {{"key", "r2"}}).value, nullptr);
  EXPECT_EQ(call(registry, "response_search", search).value,
            "no text is kept for this response: send the request again");
  for (const char* command : {"response_text", "response_tree_lines"})
    EXPECT_EQ(call(registry, command, {{"key", "r2"}, {"first", 0}, {"count", 1}}).value,
              "no tree is kept for this response: send the request again")
        << command;

  // A file body: chosen through the dialog and sent by the main window's own page only. The
  // chooser answers the path with the file's name and size, never its bytes.
  std::string path = (std::filesystem::temp_directory_path() / "ostrelan-assemble-body.bin").string();
  std::ofstream(path, std::ios::binary) << "12345";
  app.queue_file_dialog_answer(std::vector<std::string>{path});
  EXPECT_EQ(call(registry, "plugin:files|choose_body_file", Json::object()).value,
            (Json{{"path", path}, {"name", "ostrelan-assemble-body.bin"}, {"size", 5}}));
  EXPECT_EQ(call(registry, "plugin:files|choose_body_file", Json::object(), "splashscreen").value,
            "Command plugin:files|choose_body_file not allowed by ACL");
  // Port 9 (discard) on loopback: the main window's call gets past the grant and the file, and
  // fails only at connecting; the splash screen's is refused before the file is opened.
  Json send = {{"method", "POST"}, {"url", "http://127.0.0.1:9/"}, {"bodyFile", path}};
  EXPECT_EQ(call(registry, "make_http_request", send).value,
            "error sending request for url (http://127.0.0.1:9/): connection refused");
  EXPECT_EQ(call(registry, "make_http_request", send, "splashscreen").value,
            "this window may not send a file as the body");
  std::filesystem::remove(path);
}

}  // namespace
