// The files plugin through the real registry, with the dialog answered as a user would: what an
// import reads (bytes as they are, refusals with their texts) and where an export writes (whole
// files, companions beside the main one without replacing anything).
#include <glib.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <future>
#include <mutex>
#include <sstream>

#include "core/command_registry.h"
#include "files/files_plugin.h"
#include "manifest/capabilities.h"

using namespace ostrelan;
namespace fs = std::filesystem;

namespace {

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Binary mode writes NULs and "\r\n" unchanged; an existing file is truncated.
void write_file(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

// g_base64_decode returns a buffer the caller must g_free. size gets the decoded length, so
// embedded NULs are kept in the copy.
std::string from_base64(const std::string& text) {
  gsize size = 0;
  guchar* bytes = g_base64_decode(text.c_str(), &size);
  std::string out(reinterpret_cast<char*>(bytes), size);
  g_free(bytes);
  return out;
}

// Each test gets a fresh temporary folder and a registry holding the files plugin. The dialog is a
// callback that records every request and answers with the next queued answer, or with a default
// one when none is queued.
class FilesPlugin : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp rewrites the XXXXXX in place, so the name must be a writable array, not a literal.
    char name[] = "/tmp/ostrelan-files-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    dir = name;
    registry.add_plugin(files::files_plugin(
        [this](files::FileDialogRequest request, auto answered) {
          files::FileDialogAnswer answer;
          {
            std::lock_guard lock(mutex);
            requests.push_back(request);
            if (!answers.empty()) {
              answer = answers.front();
              answers.pop_front();
            }
          }
          answered(answer);
        },
        kept));
  }
  void TearDown() override { fs::remove_all(dir); }

  // Answers are used in order, one per dialog, so a test queues one before each call that opens a
  // dialog.
  void user_chooses(files::FileDialogAnswer answer) {
    std::lock_guard lock(mutex);
    answers.push_back(std::move(answer));
  }

  // Dispatches as window "main" on the app page, then blocks on the future until the reply
  // callback fires. Capturing the promise by reference holds because get() waits for that reply.
  Answer call(const std::string& command, Json args = Json::object()) {
    std::promise<Answer> answered;
    registry.dispatch("plugin:files|" + command, std::move(args), {"main", "ostrelan://localhost/index.html"},
                      [&](Answer a) { answered.set_value(std::move(a)); });
    return answered.get_future().get();
  }

  fs::path dir;
  // This threshold keeps the 16-byte PNG in memory while the 200000-byte body spills to a file.
  KeptBodies kept{16};  // bodies of more than 16 bytes go to a file
  ThreadPool pool{2};
  // Declared after pool, which it is built with; members are initialised in declaration order and
  // destroyed in reverse.
  CommandRegistry registry{pool, manifest::allows_call};
  std::mutex mutex;
  std::deque<files::FileDialogAnswer> answers;
  std::vector<files::FileDialogRequest> requests;
};

TEST_F(FilesPlugin, AnImportReadsEveryChosenFileAsItsBytes) {
  // UTF-16 with its byte-order mark, and bytes that are no text at all: the page decodes.
  const std::string utf16("\xFF\xFE{\0}\0", 6);
  const std::string binary("\x00\x01\xFE\xFF\x80", 5);
  write_file(dir / "env.json", utf16);
  write_file(dir / "odd name ✓.bin", binary);
  // Both paths come in one answer, as an open-many dialog gives. The name with a space and a
  // non-ASCII mark checks that names pass through unaltered.
  user_chooses(std::vector<std::string>{dir / "env.json", dir / "odd name ✓.bin"});

  Answer answer = call("choose_import");
  ASSERT_TRUE(answer.ok) << answer.value.dump();
  ASSERT_EQ(answer.value.size(), 2u);
  EXPECT_EQ(answer.value[0]["name"], "env.json");
  EXPECT_EQ(answer.value[0]["path"], (dir / "env.json").string());
  // Bytes travel as base64 in the JSON; decoded, they must match the file exactly, byte-order mark
  // included.
  EXPECT_EQ(from_base64(answer.value[0]["bytes"]), utf16);
  EXPECT_EQ(answer.value[1]["name"], "odd name ✓.bin");
  EXPECT_EQ(from_base64(answer.value[1]["bytes"]), binary);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].kind, files::FileDialogRequest::Kind::open_many);
}

TEST_F(FilesPlugin, ACancelledDialogAnswersNull) {
  // std::nullopt is a cancelled dialog. Each call uses one answer, so a second is queued for the
  // export.
  user_chooses(std::nullopt);
  EXPECT_EQ(call("choose_import").value, nullptr);
  user_chooses(std::nullopt);
  EXPECT_EQ(call("save_export", {{"suggested_name", "a.json"}, {"text", "{}"}}).value, nullptr);
  EXPECT_TRUE(fs::is_empty(dir));
}

TEST_F(FilesPlugin, AnImportRefusesWhatItCannotReadWithTheReason) {
  // Sparse: the size is what is refused, before anything is read.
  { std::ofstream big(dir / "big.json"); }
  fs::resize_file(dir / "big.json", 200'000'000);
  ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0600), 0);
  write_file(dir / "ok.json", "{}");
  // 200,000,000 bytes reads "200.0 MB", so the size counts in millions of bytes with one decimal.
  // The other texts give the full path with the reason.
  const std::pair<fs::path, std::string> cases[] = {
      {dir / "big.json", "\"big.json\" is 200.0 MB; files of up to 50 MB can be imported."},
      {dir / "missing.json", "Could not read \"" + (dir / "missing.json").string() + "\": No such file or directory"},
      {dir / "pipe", "Could not read \"" + (dir / "pipe").string() + "\": it is not a regular file"},
      {dir, "Could not read \"" + dir.string() + "\": it is not a regular file"},
  };
  for (const auto& [path, error] : cases) {
    // The bad file comes second: the first is read, and still nothing is answered but the error.
    user_chooses(std::vector<std::string>{dir / "ok.json", path});
    Answer answer = call("choose_import");
    EXPECT_FALSE(answer.ok) << path;
    EXPECT_EQ(answer.value, error) << path;
  }
}

TEST_F(FilesPlugin, AnExportWritesTheFileAndItsCompanionsBesideItWithoutReplacingAny) {
  // Both names are taken already, but only the main file is one the user picks to replace.
  write_file(dir / "API.json", "the export before");
  write_file(dir / "API - Staging.postman_environment.json", "someone else's file");
  user_chooses(std::vector<std::string>{dir / "API.json"});
  Answer answer = call("save_export", {{"suggested_name", "API.json"},
                                       {"text", "{\"new\": true}\n"},
                                       {"companions",
                                        {{{"name", "API - Staging.postman_environment.json"}, {"text", "staging"}},
                                         {{"name", "API - Live.postman_environment.json"}, {"text", "live"}}}}});
  ASSERT_TRUE(answer.ok) << answer.value.dump();
  EXPECT_EQ(read_file(dir / "API.json"), "{\"new\": true}\n");
  // The taken companion name gets " (2)" before everything from its first dot, not just before the
  // last extension.
  const fs::path staging = dir / "API - Staging (2).postman_environment.json";
  // Companion paths come back in the order given, with the renamed path for the one whose name was
  // taken.
  EXPECT_EQ(answer.value,
            (Json{{"path", (dir / "API.json").string()},
                  {"companions", {staging.string(), (dir / "API - Live.postman_environment.json").string()}}}));
  EXPECT_EQ(read_file(staging), "staging");
  // The existing companion keeps its content: companions never replace a file.
  EXPECT_EQ(read_file(dir / "API - Staging.postman_environment.json"), "someone else's file");
  EXPECT_EQ(read_file(dir / "API - Live.postman_environment.json"), "live");
  // Companions are written beside the chosen file without a dialog of their own.
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].kind, files::FileDialogRequest::Kind::save);
  EXPECT_EQ(requests[0].suggested_name, "API.json");
}

TEST_F(FilesPlugin, AnExportThatCannotBeWrittenSaysWhyAndLeavesNothingBehind) {
  // A companion name that reaches elsewhere is refused before the dialog shows or anything is written.
  for (const char* name : {"../escape.json", "", "..", "a/b.json"}) {
    Answer answer =
        call("save_export",
             {{"suggested_name", "x.json"}, {"text", "{}"}, {"companions", {{{"name", name}, {"text", "x"}}}}});
    EXPECT_FALSE(answer.ok) << name;
    // rfind(text, 0) == 0 only checks that the error starts with this text.
    EXPECT_EQ(answer.value.get<std::string>().rfind("not a file name: \"" + std::string(name) + "\"", 0), 0u)
        << answer.value.dump();
  }
  EXPECT_TRUE(requests.empty());

  // The parent folder does not exist, so the write fails after the dialog.
  user_chooses(std::vector<std::string>{(dir / "no such folder" / "x.json").string()});
  Answer answer = call("save_export", {{"suggested_name", "x.json"}, {"text", "{}"}});
  EXPECT_FALSE(answer.ok);
  EXPECT_EQ(
      answer.value.get<std::string>().rfind("Could not write \"" + (dir / "no such folder" / "x.json").string(), 0), 0u)
      << answer.value.dump();
  // The failed write leaves no folder and no partial file.
  EXPECT_TRUE(fs::is_empty(dir));
}

TEST_F(FilesPlugin, BadArgumentsGetTheArgumentTexts) {
  // Each case adds one more key to reach the next check. A string where a list is needed reports
  // its type and value.
  const std::pair<Json, std::string> cases[] = {
      {Json::object(),
       "invalid args `suggested_name` for command `save_export`: command save_export missing required key "
       "suggested_name"},
      {{{"suggested_name", "a"}},
       "invalid args `text` for command `save_export`: command save_export missing required key text"},
      {{{"suggested_name", "a"}, {"text", "t"}, {"companions", "x"}},
       "invalid args `companions` for command `save_export`: invalid type: string \"x\", expected a sequence"},
  };
  for (const auto& [args, error] : cases) EXPECT_EQ(call("save_export", args).value, error) << args.dump();
  EXPECT_TRUE(requests.empty());
}

// A kept response is written byte for byte, from memory or from its spilled file, under the name
// the user chose; the name the dialog starts with is never a path.
TEST_F(FilesPlugin, AResponseIsSavedAsTheBytesKept) {
  // The literal has NULs, so its length is given. At exactly 16 bytes it is not more than the
  // threshold, so it stays in memory.
  std::string png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
  std::string large(200000, '\0');
  // i * 7 % 256 runs through every byte value, so any text conversion would change the saved file.
  for (std::size_t i = 0; i < large.size(); ++i) large[i] = static_cast<char>(i * 7 % 256);
  ASSERT_TRUE(kept.keep("small", png));
  ASSERT_TRUE(kept.keep("large", large));
  // Only the small body counts toward memory in use; the large one spilled.
  EXPECT_EQ(kept.in_memory(), png.size());

  struct Case {
    std::string key, suggested, dialog_name;
    // A reference to png or large, both of which outlive the vector.
    const std::string& bytes;
  };
  // The dialog name is the suggested name cut to its last component. "../../etc/passwd" becomes
  // "passwd"; "dir/" has an empty last part and falls back to "response".
  const std::vector<Case> cases = {
      {"small", "logo.png", "logo.png", png},
      {"large", "../../etc/passwd", "passwd", large},
      {"large", "dir/", "response", large},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.suggested);
    fs::path target = dir / ("saved-" + c.dialog_name);
    // A file already at the target shows that saving replaces what the user chose.
    write_file(target, "an older file the user chose to replace");
    user_chooses(std::vector<std::string>{target});
    Answer answer = call("save_response", {{"key", c.key}, {"suggested_name", c.suggested}});
    ASSERT_TRUE(answer.ok) << answer.value.dump();
    EXPECT_EQ(answer.value, (Json{{"path", target.string()}}));
    EXPECT_EQ(read_file(target), c.bytes);
    EXPECT_EQ(requests.back().suggested_name, c.dialog_name);
    EXPECT_EQ(requests.back().kind, files::FileDialogRequest::Kind::save);
  }
  // Nothing else is left in the folder: no temporary file beside the saved ones.
  std::size_t files = 0;
  for (const auto& entry : fs::directory_iterator(dir)) files += entry.is_regular_file();
  // Three targets were written over, so any further regular file here would be a leftover.
  EXPECT_EQ(files, 3u);

  // Cancelled: nothing written. Let go: the user is told, and no dialog opens.
  user_chooses(std::nullopt);
  EXPECT_EQ(call("save_response", {{"key", "small"}, {"suggested_name", "x"}}).value, nullptr);
  // With the key forgotten, save_response fails before opening a dialog; the unchanged request
  // count shows this.
  kept.forget("small");
  const std::size_t dialogs = requests.size();
  Answer gone = call("save_response", {{"key", "small"}, {"suggested_name", "x"}});
  ASSERT_FALSE(gone.ok);
  EXPECT_EQ(gone.error(), "The response is no longer kept: send the request again to save it.");
  EXPECT_EQ(requests.size(), dialogs);

  // A folder that cannot be written: the reason, and nothing left behind.
  user_chooses(std::vector<std::string>{"/proc/ostrelan-nowhere/x.bin"});
  Answer refused = call("save_response", {{"key", "large"}, {"suggested_name", "x.bin"}});
  ASSERT_FALSE(refused.ok);
  // Only the start is checked, since the reason after the colon comes from the system.
  EXPECT_TRUE(refused.error().starts_with("Could not write \"/proc/ostrelan-nowhere/x.bin\": ")) << refused.error();
}

}  // namespace
