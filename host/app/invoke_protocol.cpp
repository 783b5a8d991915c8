#include "app/invoke_protocol.h"

#include <openssl/evp.h>

#include "core/ascii.h"
#include "core/untrusted_json.h"
#include "manifest/identity.h"
#include "manifest/windows.h"

namespace ostrelan::invoke {
namespace {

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
  for (const auto& w : manifest::windows())
    if (w.label == window) return manifest::page_url(w);
  return std::string(manifest::kOrigin) + "/index.html";
}

}  // namespace

Request parse_request(const std::string& line) {
  Request r;
  UntrustedJson parsed = parse_untrusted_json(line);
  if (parsed.outcome == UntrustedJson::Outcome::too_deep) {
    r.error = "malformed request line: " + too_deep_message();
    return r;
  }
  if (parsed.outcome != UntrustedJson::Outcome::parsed) {
    r.error = "malformed request line: not JSON";
    return r;
  }
  Json& j = parsed.value;
  if (!j.is_object()) {
    r.error = "malformed request line: expected an object";
    return r;
  }
  if (j.contains("id")) r.id = std::move(j["id"]);
  if (j.contains("asset")) {
    if (!j["asset"].is_string())
      r.error = "malformed request line: asset must be a string";
    else
      r.asset = j["asset"].get<std::string>();
    return r;
  }
  if (!j.contains("cmd") || !j["cmd"].is_string()) {
    r.error = "malformed request line: cmd must be a string";
    return r;
  }
  r.cmd = j["cmd"].get<std::string>();
  if (j.contains("args")) r.args = std::move(j["args"]);
  r.origin.window = manifest::kMainLabel;
  if (j.contains("window")) {
    if (!j["window"].is_string()) {
      r.error = "malformed request line: window must be a string";
      return r;
    }
    r.origin.window = j["window"].get<std::string>();
  }
  if (j.contains("origin")) {
    if (!j["origin"].is_string()) {
      r.error = "malformed request line: origin must be a string";
      return r;
    }
    r.origin.page_url = j["origin"].get<std::string>();
  } else {
    r.origin.page_url = default_page(r.origin.window);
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
  line[answer.ok ? "ok" : "err"] = std::move(answer.value);
  return line;
}

void write_line(std::ostream& out, const Json& line) {
  nlohmann::detail::serializer<Json> writer(nlohmann::detail::output_adapter<char>(out), ' ',
                                            Json::error_handler_t::replace);
  writer.dump(line, false, false, 0);
  out << '\n';
}

}  // namespace ostrelan::invoke
