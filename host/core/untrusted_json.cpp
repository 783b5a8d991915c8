#include "core/untrusted_json.h"

namespace ostrelan {
namespace {

// nlohmann's own DOM builder, fed by its SAX parser, with the depth counted on the way: the
// bracket that opens level kMaxJsonDepth + 1 stops the parser before that container exists.
// (The parser-callback interface could do the same, but it rescans a parent's elements after
// every object, which makes an array of many small objects quadratic.)
class DepthLimitedBuilder : public nlohmann::detail::json_sax_dom_parser<Json> {
  using Base = nlohmann::detail::json_sax_dom_parser<Json>;

 public:
  explicit DepthLimitedBuilder(Json& result) : Base(result, /*allow_exceptions=*/false) {}

  // The parser calls these by name on this type, so they take the place of the base's.
  bool start_object(std::size_t size) { return enter() && Base::start_object(size); }
  bool start_array(std::size_t size) { return enter() && Base::start_array(size); }
  bool end_object() {
    --depth_;
    return Base::end_object();
  }
  bool end_array() {
    --depth_;
    return Base::end_array();
  }

  bool too_deep() const { return too_deep_; }

 private:
  bool enter() {
    too_deep_ = ++depth_ > kMaxJsonDepth;
    return !too_deep_;
  }

  int depth_ = 0;
  bool too_deep_ = false;
};

}  // namespace

UntrustedJson parse_untrusted_json(std::string_view text) {
  UntrustedJson result;
  Json value;
  DepthLimitedBuilder builder(value);
  const bool parsed = Json::sax_parse(text, &builder, Json::input_format_t::json, /*strict=*/true);
  // A refused text leaves a partial value behind (at most kMaxJsonDepth deep); it is dropped here.
  if (builder.too_deep()) {
    result.outcome = UntrustedJson::Outcome::too_deep;
  } else if (parsed && !builder.is_errored()) {
    result.outcome = UntrustedJson::Outcome::parsed;
    result.value = std::move(value);
  }
  return result;
}

std::string too_deep_message() { return "JSON nested deeper than " + std::to_string(kMaxJsonDepth) + " levels"; }

}  // namespace ostrelan
