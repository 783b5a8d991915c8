#include "response_body/search_command.h"

#include <algorithm>
#include <atomic>
#include <future>
#include <stdexcept>
#include <utility>

#include "core/args.h"
#include "response_body/search_error_text.h"

namespace ostrelan::response_body {
namespace {

using SpansResult = std::shared_ptr<const MatchSpans>;

SearchScope read_scope(const std::string& scope) {
  if (scope == "keys") return SearchScope::keys;
  if (scope == "values") return SearchScope::values;
  if (scope == "both") return SearchScope::both;
  throw ArgumentError(errors::kUnknownScope);
}

SearchQuery read_query(const Json& object) {
  Args a(object, "response_search");
  SearchQuery query;
  query.text = a.required_string("text");
  query.case_sensitive = a.optional_bool("caseSensitive").value_or(false);
  query.scope = read_scope(a.optional_string("scope").value_or("both"));
  return query;
}

// Whether the weak and the shared pointer hold the same text (the same kept body, not just equal
// bytes: a body kept again under the key is searched again).
bool same_text(const std::weak_ptr<const std::string>& searched, const std::shared_ptr<const std::string>& kept) {
  return !searched.owner_before(kept) && !kept.owner_before(searched);
}

}  // namespace

struct BodySearches::Search {
  explicit Search(SearchQuery q, const std::shared_ptr<const std::string>& kept)
      : query(std::move(q)), text(kept), result(promise.get_future().share()) {}

  const SearchQuery query;
  // Weak, so that a text the store lets go is not held here by its search's matches.
  const std::weak_ptr<const std::string> text;
  std::atomic<bool> stop{false};
  // Stopped because the key's text went, not for a newer query.
  std::atomic<bool> forgotten{false};
  std::promise<SpansResult> promise;
  // Null when the search was stopped.
  const std::shared_future<SpansResult> result;
};

struct BodySearches::Ticket {
  std::string key;
  std::shared_ptr<Search> search;
  // The text asked about, held until the call is answered.
  std::shared_ptr<const std::string> text;
  // Set when this call runs the search itself, which then holds the text until it ends.
  std::shared_ptr<const std::string> text_to_search;
  std::size_t from = 0;
  std::size_t count = 0;
};

BodySearches::BodySearches(KeptText kept_text, LineOfMatch line_of)
    : kept_text_(std::move(kept_text)), line_of_(std::move(line_of)) {}

BodySearches::~BodySearches() = default;

std::shared_ptr<BodySearches::Ticket> BodySearches::begin(const Json& args) {
  Args a(args, "response_search");
  const std::string key = a.required_string("key");
  SearchQuery query = read_query(a.required_object("query"));
  auto ticket = std::make_shared<Ticket>();
  ticket->from = a.required_index("from");
  ticket->count = a.required_index("count");
  if (ticket->count > kMaxSpansPerCall) throw ArgumentError(errors::kTooManyAsked);

  std::shared_ptr<const std::string> text = kept_text_(key);
  if (!text) throw std::runtime_error(errors::kNoKeptText);
  ticket->key = key;
  ticket->text = text;
  std::lock_guard lock(mutex_);
  std::shared_ptr<Search>& slot = searches_[key];
  if (slot && slot->query == query && same_text(slot->text, text)) {
    ticket->search = slot;
    return ticket;
  }
  if (slot) slot->stop = true;
  slot = std::make_shared<Search>(std::move(query), text);
  ticket->search = slot;
  ticket->text_to_search = std::move(text);
  return ticket;
}

Json BodySearches::finish(const Ticket& ticket) {
  Search& search = *ticket.search;
  if (ticket.text_to_search) {
    try {
      std::optional<MatchSpans> found = find_matches_in_utf8(*ticket.text_to_search, search.query, true, &search.stop);
      search.promise.set_value(found ? std::make_shared<const MatchSpans>(std::move(*found)) : nullptr);
    } catch (...) {
      search.promise.set_exception(std::current_exception());
    }
  }
  const SpansResult spans = search.result.get();
  if (!spans) throw std::runtime_error(search.forgotten ? errors::kNoKeptText : errors::kReplaced);

  const std::size_t total = spans->offsets.size();
  const std::size_t first = std::min(ticket.from, total);
  const std::size_t end = first + std::min(ticket.count, total - first);
  Json offsets = Json::array();
  Json lengths = Json::array();
  Json lines = Json::array();
  for (std::size_t index = first; index < end; ++index) {
    offsets.push_back(spans->offsets[index]);
    lengths.push_back(spans->lengths[index]);
    if (!line_of_) continue;
    std::optional<std::size_t> line = line_of_(ticket.key, *ticket.text, spans->offsets[index]);
    lines.push_back(line ? Json(*line) : Json(nullptr));
  }
  Json answer{{"count", total}, {"offsets", std::move(offsets)}, {"lengths", std::move(lengths)}};
  if (line_of_) answer["lines"] = std::move(lines);
  return answer;
}

void BodySearches::forget(const std::string& key) {
  std::lock_guard lock(mutex_);
  auto found = searches_.find(key);
  if (found == searches_.end()) return;
  found->second->forgotten = true;
  found->second->stop = true;
  searches_.erase(found);
}

void response_search_command(BodySearches& searches, const Json& args, Reply reply) {
  Answer answer = Answer::success(searches.search(args));
  answer.utf8_checked = true;  // numbers only
  reply(std::move(answer));
}

}  // namespace ostrelan::response_body
