#include "files/export_write.h"

#include <glib.h>

#include <fcntl.h>
#include <glib/gstdio.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "files/error_text.h"
#include "glib/owned.h"

namespace ostrelan::files {
namespace {

bool is_plain_file_name(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

void write_whole(const std::string& path, const std::string& text) {
  GError* raw_error = nullptr;
  // CONSISTENT: written to a temporary file in the same folder, then renamed over the target.
  // 0666 is narrowed by the user's umask, as for any file a program creates.
  const bool written = g_file_set_contents_full(path.c_str(), text.data(), static_cast<gssize>(text.size()),
                                                G_FILE_SET_CONTENTS_CONSISTENT, 0666, &raw_error);
  glib::Error error(raw_error);
  if (!written) throw std::runtime_error(errors::could_not_write(path, error ? error->message : "unknown error"));
}

// `name` in `folder`, or "stem (2).ext", "stem (3).ext", ... when that is taken. The stem ends at
// the name's first dot after its first character, so "Env.postman_environment.json" numbers as
// "Env (2).postman_environment.json".
std::string free_path(const std::filesystem::path& folder, const std::string& name) {
  std::filesystem::path candidate = folder / name;
  const std::size_t dot = name.find('.', 1);
  const std::string stem = name.substr(0, dot);
  const std::string rest = dot == std::string::npos ? "" : name.substr(dot);
  for (int number = 2; std::filesystem::exists(std::filesystem::symlink_status(candidate)); ++number) {
    candidate = folder / (stem + " (" + std::to_string(number) + ")" + rest);
  }
  return candidate.string();
}

}  // namespace

std::string plain_file_name(const std::string& name) {
  const std::size_t slash = name.find_last_of("/\\");
  std::string out;
  for (char c : name.substr(slash == std::string::npos ? 0 : slash + 1))
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) out += c;
  if (out.empty() || out == "." || out == "..") return "response";
  return out;
}

void write_kept_body(const KeptBodies& kept, const std::string& key, const std::string& path) {
  // A temporary file in the target's folder, so the rename that puts it in place is atomic.
  std::string temporary = path + ".XXXXXX";
  int fd = g_mkstemp_full(temporary.data(), O_RDWR | O_CLOEXEC, 0666);
  if (fd < 0) throw std::runtime_error(errors::could_not_write(path, g_strerror(errno)));
  std::optional<std::string> failure = kept.write_to(key, fd);
  if (failure && failure->empty() && fsync(fd) != 0) failure = g_strerror(errno);
  if (close(fd) != 0 && failure && failure->empty()) failure = g_strerror(errno);
  if (failure && failure->empty() && std::rename(temporary.c_str(), path.c_str()) != 0) failure = g_strerror(errno);
  if (!failure || !failure->empty()) {
    std::remove(temporary.c_str());
    throw std::runtime_error(failure ? errors::could_not_write(path, *failure) : errors::kResponseNotKept);
  }
}

void check_companion_names(const std::vector<Companion>& companions) {
  for (const Companion& companion : companions) {
    if (!is_plain_file_name(companion.name)) throw std::runtime_error(errors::not_a_file_name(companion.name));
  }
}

Json write_export(const std::string& path, const std::string& text, const std::vector<Companion>& companions) {
  check_companion_names(companions);
  write_whole(path, text);
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  Json written = Json::array();
  for (const Companion& companion : companions) {
    std::string companion_path = free_path(folder, companion.name);
    write_whole(companion_path, companion.text);
    written.push_back(companion_path);
  }
  return Json{{"path", path}, {"companions", std::move(written)}};
}

}  // namespace ostrelan::files
