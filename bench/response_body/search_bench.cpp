// What finding every match costs in a large JSON text kept in the host (find_matches), against a
// loop of std::string_view::find over the same bytes for the same word as the body writes it (case
// kept, no escapes, no keys told from values): the floor any search of the text stands on.
// The text is the render benchmark's orders body (bench/render/bodies.py), made once on disk:
//   python3 -c 'import sys; sys.path.insert(0, "bench/render"); import bodies; bodies.body(100_000_000, "/tmp/bodies")'
//   build/bench/response_search_bench /tmp/bodies/orders-100000000.json [rounds]
// Each case runs `rounds` times (5 by default) after a warm-up; medians are printed.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "response_body/body_search.h"

using namespace ostrelan::response_body;

namespace {

using Clock = std::chrono::steady_clock;

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

template <typename Work>
double median_ms(int rounds, Work work) {
  work();
  std::vector<double> times;
  for (int round = 0; round < rounds; ++round) {
    const auto start = Clock::now();
    work();
    times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  return median(times);
}

std::size_t find_loop(std::string_view text, std::string_view word) {
  std::size_t count = 0;
  for (std::size_t at = text.find(word); at != std::string_view::npos; at = text.find(word, at + word.size())) ++count;
  return count;
}

// The order number of the last record, lower-cased as a user might type it: one match, at the end.
std::string last_order_number(std::string_view text) {
  const std::string_view field = "\"number\":\"";
  const std::size_t at = text.rfind(field) + field.size();
  std::string number(text.substr(at, text.find('"', at) - at));
  std::transform(number.begin(), number.end(), number.begin(), [](unsigned char c) { return std::tolower(c); });
  return number;
}

struct Case {
  const char* label;
  SearchQuery query;
  std::string as_written;  // the word as the body writes it, for the find loop
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <json file> [rounds]\n", argv[0]);
    return 2;
  }
  std::ifstream file(argv[1], std::ios::binary);
  if (!file) {
    std::fprintf(stderr, "cannot read %s\n", argv[1]);
    return 1;
  }
  const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
  std::string order = last_order_number(text);
  std::string order_written = order;
  std::transform(order_written.begin(), order_written.end(), order_written.begin(),
                 [](unsigned char c) { return std::toupper(c); });

  const std::vector<Case> cases = {
      {"an order number near the end, lower case", {order, false, SearchScope::both}, order_written},
      {"a city, ASCII, ignoring case", {"osaka", false, SearchScope::both}, "Osaka"},
      {"a city, ASCII, case kept, values only", {"Osaka", true, SearchScope::values}, "Osaka"},
      {"a city, non-ASCII, ignoring case", {"KRAKÓW", false, SearchScope::both}, "Kraków"},
      {"a city, non-ASCII, case kept", {"Zürich", true, SearchScope::both}, "Zürich"},
      {"a key in every record, keys only", {"city", false, SearchScope::keys}, "city"},
  };
  std::printf("%zu bytes, %d rounds, medians\n", text.size(), rounds);
  std::printf("%-45s %10s %12s %10s %12s\n", "query", "matches", "find_matches", "finds", "find loop");
  for (const Case& c : cases) {
    std::size_t matches = 0;
    const double ours = median_ms(rounds, [&] { matches = find_matches(text, c.query, true)->offsets.size(); });
    std::size_t finds = 0;
    const double plain = median_ms(rounds, [&] { finds = find_loop(text, c.as_written); });
    std::printf("%-45s %10zu %9.1f ms %10zu %9.1f ms\n", c.label, matches, ours, finds, plain);
  }
  return 0;
}
