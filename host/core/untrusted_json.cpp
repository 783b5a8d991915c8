#include "core/untrusted_json.h"

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace ostrelan {
namespace {

// A DOM builder for nlohmann's SAX parser with the depth counted on the way: the bracket that
// opens level kMaxJsonDepth + 1 stops the parser before that container exists. Written out
// rather than derived from nlohmann's own builder, which finds each key by a linear search of
// the ordered object, so an object of 100,000 keys took seconds to read; here a key's place is
// looked up in a hash index once an object has more than a few keys. A repeated key keeps its
// first place and takes the last value, as nlohmann's builder does. (The parser-callback
// interface rescans a parent's elements after every object, which is quadratic too.)
class DepthLimitedBuilder {
 public:
  explicit DepthLimitedBuilder(Json& result) : root_(result) {}

  bool null() { return add(nullptr); }
  bool boolean(bool value) { return add(value); }
  bool number_integer(Json::number_integer_t value) { return add(value); }
  bool number_unsigned(Json::number_unsigned_t value) { return add(value); }
  bool number_float(Json::number_float_t value, const std::string&) { return add(value); }
  bool string(std::string& value) { return add(std::move(value)); }
  bool binary(Json::binary_t& value) { return add(std::move(value)); }

  bool start_object(std::size_t) { return enter() && open(Json::object()); }
  bool start_array(std::size_t) { return enter() && open(Json::array()); }
  bool end_object() { return close(); }
  bool end_array() { return close(); }

  bool key(std::string& name) {
    Open& top = stack_.back();
    // The vector under the ordered map: places are indices, and a key known to be new is appended.
    auto& members = static_cast<Json::object_t::Container&>(top.value->get_ref<Json::object_t&>());
    std::size_t place = members.size();
    if (top.index.empty() && members.size() < kLinearKeys) {
      for (std::size_t i = 0; i < members.size(); ++i)
        if (members[i].first == name) place = i;
    } else {
      if (top.index.empty())
        for (std::size_t i = 0; i < members.size(); ++i) top.index.emplace(members[i].first, i);
      place = top.index.emplace(name, members.size()).first->second;
    }
    if (place == members.size()) members.emplace_back(std::move(name), nullptr);
    pending_member_ = &members[place].second;
    return true;
  }

  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) {
    errored_ = true;
    return false;
  }

  bool is_errored() const { return errored_; }
  bool too_deep() const { return too_deep_; }

 private:
  static constexpr std::size_t kLinearKeys = 16;

  struct Open {
    Json* value;
    std::unordered_map<std::string, std::size_t> index;  // key -> place, once the object is large
  };

  bool enter() {
    too_deep_ = ++depth_ > kMaxJsonDepth;
    return !too_deep_;
  }

  // Where the next value goes: the root, the member whose key came last, or the array's end.
  template <typename Value>
  Json* place(Value&& value) {
    if (stack_.empty()) {
      root_ = Json(std::forward<Value>(value));
      return &root_;
    }
    Json& top = *stack_.back().value;
    if (top.is_array()) {
      top.get_ref<Json::array_t&>().emplace_back(std::forward<Value>(value));
      return &top.get_ref<Json::array_t&>().back();
    }
    *pending_member_ = Json(std::forward<Value>(value));
    return pending_member_;
  }

  template <typename Value>
  bool add(Value&& value) {
    place(std::forward<Value>(value));
    return true;
  }

  bool open(Json&& container) {
    stack_.push_back({place(std::move(container)), {}});
    return true;
  }

  bool close() {
    --depth_;
    stack_.pop_back();
    return true;
  }

  Json& root_;
  std::vector<Open> stack_;
  Json* pending_member_ = nullptr;
  int depth_ = 0;
  bool too_deep_ = false;
  bool errored_ = false;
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
