#include "files/files_plugin.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <future>
#include <memory>
#include <utility>

#include "core/args.h"
#include "files/error_text.h"
#include "files/export_write.h"
#include "files/import_read.h"

namespace ostrelan::files {
namespace {

// Shows the dialog and waits for the user's answer.
FileDialogAnswer ask(const FileChooser& chooser, FileDialogRequest request) {
  auto answer = std::make_shared<std::promise<FileDialogAnswer>>();
  std::future<FileDialogAnswer> chosen = answer->get_future();
  chooser(std::move(request), [answer](FileDialogAnswer paths) { answer->set_value(std::move(paths)); });
  return chosen.get();
}

std::vector<Companion> read_companions(const Json& json) {
  std::vector<Companion> companions;
  Args args(json, "save_export");
  if (!json.contains("companions") || json["companions"].is_null()) return companions;
  for (const Json& item : args.required_array("companions")) {
    Args companion(item, "save_export");
    companions.push_back({companion.required_string("name"), companion.required_string("text")});
  }
  return companions;
}

CommandHandler choose_import(FileChooser chooser) {
  return [chooser = std::move(chooser)](const Json&, Reply reply) {
    FileDialogAnswer paths = ask(chooser, {FileDialogRequest::Kind::open_many, "Import", "Import", ""});
    reply(Answer::success(paths ? read_import_files(*paths) : Json(nullptr)));
  };
}

CommandHandler save_export(FileChooser chooser) {
  return [chooser = std::move(chooser)](const Json& json, Reply reply) {
    // Every argument is checked before the dialog shows: nothing to choose a place for otherwise.
    Args args(json, "save_export");
    std::string suggested_name = args.required_string("suggested_name");
    std::string text = args.required_string("text");
    std::vector<Companion> companions = read_companions(json);
    check_companion_names(companions);
    FileDialogAnswer paths = ask(chooser, {FileDialogRequest::Kind::save, "Export", "Export", suggested_name});
    if (!paths || paths->empty()) {
      reply(Answer::success(nullptr));
      return;
    }
    reply(Answer::success(write_export(paths->front(), text, companions)));
  };
}

CommandHandler save_response(FileChooser chooser, const KeptBodies& kept) {
  return [chooser = std::move(chooser), &kept](const Json& json, Reply reply) {
    Args args(json, "save_response");
    std::string key = args.required_string("key");
    std::string suggested_name = plain_file_name(args.required_string("suggested_name"));
    if (!kept.size(key)) throw std::runtime_error(errors::kResponseNotKept);
    FileDialogAnswer paths = ask(chooser, {FileDialogRequest::Kind::save, "Save response", "Save", suggested_name});
    if (!paths || paths->empty()) {
      reply(Answer::success(nullptr));
      return;
    }
    write_kept_body(kept, key, paths->front());
    reply(Answer::success(Json{{"path", paths->front()}}));
  };
}

// Only the path goes to the page: make_http_request reads the file as it sends it.
CommandHandler choose_body_file(FileChooser chooser) {
  return [chooser = std::move(chooser)](const Json&, Reply reply) {
    FileDialogAnswer paths = ask(chooser, {FileDialogRequest::Kind::open_one, "Choose the body file", "Choose", ""});
    if (!paths || paths->empty()) {
      reply(Answer::success(nullptr));
      return;
    }
    const std::string& path = paths->front();
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) throw std::runtime_error(errors::could_not_read(path, std::strerror(errno)));
    if (!S_ISREG(info.st_mode)) throw std::runtime_error(errors::could_not_read(path, "it is not a regular file"));
    std::string name = path.substr(path.find_last_of('/') + 1);
    reply(Answer::success(Json{{"path", path}, {"name", name}, {"size", static_cast<std::uint64_t>(info.st_size)}}));
  };
}

}  // namespace

Plugin files_plugin(FileChooser chooser, const KeptBodies& kept_bodies) {
  return Plugin{"files",
                {{"choose_import", choose_import(chooser)},
                 {"save_export", save_export(chooser)},
                 {"save_response", save_response(chooser, kept_bodies)},
                 {"choose_body_file", choose_body_file(chooser)}},
                "",
                {}};
}

}  // namespace ostrelan::files
