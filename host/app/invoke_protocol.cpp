/*
 * Turns the harness's input lines into Requests and its results into output lines. parse_request
 * reads "id" first, so an error raised after that point still echoes it. It then takes the first
 * of an asset request, a dialog answer or a call, and turns any MalformedCall into the Request's
 * error text. asset_line summarises a served asset by size and SHA-256 instead of its body, and
 * write_line streams a line out as it serialises.
 */
#include "app/invoke_protocol.h"

#include <openssl/evp.h>

#include "app/error_text.h"
#include "core/ascii.h"
#include "manifest/identity.h"
#include "manifest/windows.h"

namespace ostrelan::invoke {
namespace {

// Uses OpenSSL's one-shot EVP_Digest. The 32-byte digest becomes 64 lowercase hex characters, high
// nibble first: byte 0xA7 gives "a7".
std::string sha256_hex(const std::string& bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr);
  std::string out;
  for (unsigned i = 0; i < length; ++i) {
    out += kLowerHexDigits[digest[i] >> 4];
    out += kLowerHexDigits[digest[i] & 15];
  }
  return out;
}

// A window's own packaged page, used when a line names no origin.
std::string default_page(const std::string& window) {
  // The first window whose label matches wins. An unknown label does not fail; it falls back to
  // the origin's /index.html.
  for (const auto& w : manifest::windows())
    if (w.label == window) return manifest::page_url(w);
  return std::string(manifest::kOrigin) + "/index.html";
}

// null gives nullopt, a cancelled dialog. An array of strings gives those paths in order, and []
// gives an empty list. Anything else, such as ["/a", 3], throws MalformedCall.
files::FileDialogAnswer read_file_dialog_answer(const Json& answer) {
  if (answer.is_null()) return std::nullopt;
  if (!answer.is_array()) throw MalformedCall(errors::kFileDialogAnswerNotPaths);
  std::vector<std::string> paths;
  for (const Json& path : answer) {
    if (!path.is_string()) throw MalformedCall(errors::kFileDialogAnswerNotPaths);
    paths.push_back(path.get<std::string>());
  }
  return paths;
}

}  // namespace

Request parse_request(const std::string& line) {
  Request r;
  try {
    Json object = read_call_object(line);
    if (auto id = object.find("id"); id != object.end()) r.id = std::move(*id);
    // An asset request takes precedence: a line with "asset" is served as one, and any call or
    // fileDialogAnswer members on it are ignored.
    if (object.contains("asset")) {
      r.asset = read_string_member(object, "asset");
      return r;
    }
    // A present member, even null, makes the line a dialog answer; only its absence lets the line
    // go on to be read as a call.
    if (auto answer = object.find("fileDialogAnswer"); answer != object.end()) {
      r.file_dialog_answer = read_file_dialog_answer(*answer);
      return r;
    }
    // window and origin must be read before read_call, which takes the object by move.
    r.origin.window = object.contains("window") ? read_string_member(object, "window") : manifest::kMainLabel;
    r.origin.page_url =
        object.contains("origin") ? read_string_member(object, "origin") : default_page(r.origin.window);
    r.call = read_call(std::move(object));
  } catch (const MalformedCall& malformed) {
    r.error = malformed.what();
  }
  return r;
}

Json asset_line(const Json& id, const assets::AssetResponse& response) {
  return Json{{"id", id},
              {"status", response.status},
              {"content_type", response.content_type},
              {"bytes", response.body.size()},
              {"sha256", sha256_hex(response.body)}};
}

Json answer_line(const Json& id, Answer&& answer) {
  Json line = Json::object();
  line["id"] = id;
  // A success goes under "ok" and a failure under "err". The value is moved, so a large body is
  // not copied into the line.
  line[answer.ok ? "ok" : "err"] = std::move(answer.value);
  return line;
}

void write_line(std::ostream& out, const Json& line) {
  // Uses nlohmann's serializer on the stream directly rather than dump(). The flags mean no pretty
  // printing, no ASCII escaping and an indent step of 0. The replace handler substitutes
  // ill-formed UTF-8 instead of throwing.
  nlohmann::detail::serializer<Json> writer(nlohmann::detail::output_adapter<char>(out), ' ',
                                            Json::error_handler_t::replace);
  writer.dump(line, false, false, 0);
  out << '\n';
}

}  // namespace ostrelan::invoke
