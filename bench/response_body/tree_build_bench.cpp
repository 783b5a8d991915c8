// How long building the tree of a large JSON response body takes, and how much memory it takes
// beside the body. The body is a page of an orders API made here (as bench/render/bodies.py makes
// its bodies for the render benchmark: nested records, non-ASCII names, escapes, numbers of every
// kind), compact-encoded as servers send it, so nothing large sits on disk.
//
//   build/bench/tree_build_bench [MB, default 100] [runs, default 5] [file to write the body to]
//
// Prints the body's size and lines, each run's time, the median, and the peak resident memory
// the build added over the body already in memory (VmHWM after clearing it, Linux only). The
// baseline, timed in the same run, is the UTF-8 check every response body already goes through
// (core/utf8.h): one pass over the same bytes. The body can be written out, for the page's own
// scanner to be timed on the same text.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/utf8.h"
#include "response_body/json_tree.h"

namespace {

struct Random {
  std::uint64_t state;
  std::uint64_t next() {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  }
  int between(int low, int high) { return low + static_cast<int>(next() % static_cast<std::uint64_t>(high - low + 1)); }
  double uniform(double low, double high) { return low + (high - low) * static_cast<double>(next() % 1000000) / 1e6; }
  template <typename T, std::size_t N>
  const T& pick(const T (&items)[N]) {
    return items[next() % N];
  }
};

const char* const kFirst[] = {"Ada",          "Grace", "Zo\xC3\xAB", "\xC5\x81ukasz", "\xC3\x89mile",
                              "S\xC3\xB8ren", "Aiko",  "Mateo",      "Priya",         "Nguy\xE1\xBB\x85n"};
const char* const kLast[] = {"Lovelace",
                             "Hopper",
                             "Kowalski",
                             "Garc\xC3\xAD"
                             "a",
                             "M\xC3\xBCller",
                             "O'Brien",
                             "Nov\xC3\xA1k"};
const char* const kCities[] = {"Lyon", "Krak\xC3\xB3w", "S\xC3\xA3o Paulo", "Osaka", "Z\xC3\xBCrich", "Austin"};
const char* const kProducts[] = {"Mechanical keyboard",      "USB-C cable 2 m",         "27\\\" monitor",
                                 "Desk lamp \\\"Aurora\\\"", "Caf\xC3\xA9 au lait mug", "Webcam 1080p"};
const char* const kStatuses[] = {"pending", "paid", "shipped", "delivered", "refunded", "cancelled"};
const char* const kNotes[] = {"null", "null", "\"Gift wrap please.\\nNo invoice in the box.\"",
                              "\"Fragile \xE2\x80\x94 handle with care \xE2\x9C\x93\"", "\"Tab\\tseparated\\tnote\""};
const char* const kTags[] = {"\"vip\"", "\"newsletter\"", "\"b2b\"", "\"gift\""};

void append_order(std::string& out, Random& r, int n) {
  char buffer[256];
  std::snprintf(buffer, sizeof buffer,
                R"({"id":%d,"number":"ORD-%d","status":"%s","created_at":"2024-%02d-%02dT%02d:%02d:00Z","total":%.2f,)",
                1000000 + n, 2024000000 + n, r.pick(kStatuses), r.between(1, 12), r.between(1, 28), r.between(0, 23),
                r.between(0, 59), r.uniform(2, 4000));
  out += buffer;
  const char* first = r.pick(kFirst);
  const char* last = r.pick(kLast);
  std::snprintf(buffer, sizeof buffer,
                R"("paid":%s,"coupon":%s,"customer":{"id":%d,"name":"%s %s","email":"c%d@example.com","verified":%s,)",
                r.next() % 5 ? "true" : "false", r.next() % 2 ? "null" : "\"WELCOME10\"", r.between(1, 5000000), first,
                last, n, r.next() % 3 ? "true" : "false");
  out += buffer;
  std::snprintf(
      buffer, sizeof buffer,
      R"("address":{"street":"%d Main Street","city":"%s","postcode":"%d","geo":{"lat":%.6f,"lng":%.6f}},"tags":[)",
      r.between(1, 250), r.pick(kCities), r.between(10000, 99999), r.uniform(-60, 60), r.uniform(-150, 150));
  out += buffer;
  for (int t = r.between(0, 3); t > 0; --t) out += std::string(r.pick(kTags)) + (t > 1 ? "," : "");
  out += R"(]},"items":[)";
  for (int i = r.between(1, 4); i > 0; --i) {
    std::snprintf(buffer, sizeof buffer,
                  R"({"sku":"KB-%d","name":"%s","quantity":%d,"unit_price":%.2f,"discount":%s,"in_stock":%s,)",
                  r.between(1000, 99999), r.pick(kProducts), r.between(1, 5), r.uniform(2, 900),
                  r.next() % 2 ? "null" : "0.15", r.next() % 10 ? "true" : "false");
    out += buffer;
    std::snprintf(buffer, sizeof buffer, R"("attributes":{"color":"navy","size":%s,"weight_kg":%.3f}})",
                  r.next() % 4 ? "\"M\"" : "null", r.uniform(0.05, 9));
    out += buffer;
    if (i > 1) out += ',';
  }
  std::snprintf(buffer, sizeof buffer, R"(],"shipping":{"method":"standard","cost":%.2f,"tracking":null},"notes":%s})",
                r.uniform(0, 30), r.pick(kNotes));
  out += buffer;
}

std::string orders_body(std::size_t bytes) {
  std::string out;
  out.reserve(bytes + 4096);
  out += R"({"request_id":"bench","page":1,"per_page":null,"orders":[)";
  Random r{0x9E3779B97F4A7C15ull};
  for (int n = 0; out.size() < bytes; ++n) {
    if (n) out += ',';
    append_order(out, r, n);
  }
  out += "]}";
  return out;
}

long status_kib(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::string prefix = std::string(field) + ":";
  while (std::getline(status, line))
    if (line.rfind(prefix, 0) == 0) return std::strtol(line.c_str() + prefix.size(), nullptr, 10);
  return -1;
}

void reset_peak() { std::ofstream("/proc/self/clear_refs") << "5"; }

}  // namespace

int main(int argc, char** argv) {
  const std::size_t megabytes = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 100;
  const int runs = argc > 2 ? std::atoi(argv[2]) : 5;
  auto text = std::make_shared<const std::string>(orders_body(megabytes * 1000 * 1000));
  if (argc > 3) std::ofstream(argv[3], std::ios::binary) << *text;

  std::vector<double> check_ms;
  for (int run = 0; run < runs; ++run) {
    const auto start = std::chrono::steady_clock::now();
    if (!ostrelan::is_valid_utf8(*text)) return 1;
    check_ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }

  std::vector<double> ms;
  long added_peak_kib = 0;
  std::size_t lines = 0, tree_bytes = 0;
  std::uint64_t units = 0;
  for (int run = 0; run < runs; ++run) {
    reset_peak();
    const long before = status_kib("VmRSS");
    const auto start = std::chrono::steady_clock::now();
    auto tree = ostrelan::response_body::build_json_tree(text, nullptr);
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    if (!tree) {
      std::fprintf(stderr, "the generated body is not JSON\n");
      return 1;
    }
    added_peak_kib = std::max(added_peak_kib, status_kib("VmHWM") - before);
    lines = tree->line_count();
    units = tree->utf16_length();
    tree_bytes = tree->memory_bytes() - text->capacity();
  }
  std::printf("body: %.1f MB (%zu bytes, %llu UTF-16 units), %zu lines\n", static_cast<double>(text->size()) / 1e6,
              text->size(), static_cast<unsigned long long>(units), lines);
  std::printf("build ms:");
  for (double m : ms) std::printf(" %.0f", m);
  std::sort(ms.begin(), ms.end());
  std::sort(check_ms.begin(), check_ms.end());
  const double median = ms[ms.size() / 2];
  const double baseline = check_ms[check_ms.size() / 2];
  std::printf("\nmedian: %.0f ms (%.0f MB/s); UTF-8 check of the same bytes: %.0f ms; ratio x%.1f\n", median,
              static_cast<double>(text->size()) / 1e3 / median, baseline, median / baseline);
  std::printf("tree beside the body: %.1f MiB held; build peak over the body: %.1f MiB\n",
              static_cast<double>(tree_bytes) / (1 << 20), static_cast<double>(added_peak_kib) / 1024);
  return 0;
}
