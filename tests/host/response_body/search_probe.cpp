// The body search as a program, for the interface tests that compare it with the page's finder.
// Reads one JSON object from standard input:
//   {"cases": [{"path": <file> | "text": <string>, "isJson": bool,
//               "queries": [{"text", "caseSensitive", "scope"}, ...]}, ...]}
// and writes {"results": [[{"offsets": [...], "lengths": [...]}, ...], ...]}, one list per case,
// one entry per query. A file is searched as its bytes are, not UTF-8 included.
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

#include "core/json.h"
#include "response_body/body_search.h"

using namespace ostrelan;
using namespace ostrelan::response_body;

namespace {

SearchScope scope_of(const std::string& scope) {
  if (scope == "keys") return SearchScope::keys;
  if (scope == "values") return SearchScope::values;
  if (scope == "both") return SearchScope::both;
  throw std::runtime_error("unknown scope " + scope);
}

std::string case_text(const Json& c) {
  if (c.contains("text")) return c["text"].get<std::string>();
  const std::string path = c["path"].get<std::string>();
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("cannot read " + path);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace

int main() {
  try {
    std::ostringstream input;
    input << std::cin.rdbuf();
    const Json request = Json::parse(input.str());
    Json results = Json::array();
    for (const Json& c : request.at("cases")) {
      const std::string text = case_text(c);
      Json answers = Json::array();
      for (const Json& q : c.at("queries")) {
        const SearchQuery query{q.at("text").get<std::string>(), q.at("caseSensitive").get<bool>(),
                                scope_of(q.at("scope").get<std::string>())};
        const MatchSpans spans = *find_matches(text, query, c.at("isJson").get<bool>());
        answers.push_back(Json{{"offsets", spans.offsets}, {"lengths", spans.lengths}});
      }
      results.push_back(std::move(answers));
    }
    std::cout << Json{{"results", std::move(results)}}.dump() << '\n';
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "response_body_search_probe: " << e.what() << '\n';
    return 1;
  }
}
