// Checks the URL parser against Node's built-in WHATWG URL, computed live: reference.mjs runs
// once over url_cases.json and every case of every category is compared field by field.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <nlohmann/json.hpp>
#include <fstream>
#include <string>
#include <vector>

#include "url/url.h"

namespace {

using nlohmann::json;
using ostrelan::url::parse;
using ostrelan::url::Url;

// Categories whose name starts with '_' hold known differences from Node (libidn2's IDNA, and
// places where Node departs from the URL Standard); they are only checked for self-consistency.
bool is_compared(const std::string& category) { return !category.starts_with('_'); }

std::string shell_quote(const std::string& s) {
  std::string out = "'";
  for (char c : s) {
    if (c == '\'') {
      out += "'\\''";
    } else {
      out.push_back(c);
    }
  }
  return out + "'";
}

const json& cases() {
  static const json table = [] {
    std::ifstream in(OSTRELAN_URL_CASES);
    return json::parse(in);
  }();
  return table;
}

const json& node_results() {
  static const json results = [] {
    const std::string command = "node " + shell_quote(OSTRELAN_URL_REFERENCE) + " " + shell_quote(OSTRELAN_URL_CASES);
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return json();
    std::string out;
    char chunk[4096];
    std::size_t n = 0;
    while ((n = fread(chunk, 1, sizeof chunk, pipe)) > 0) out.append(chunk, n);
    if (pclose(pipe) != 0) return json();
    return json::parse(out, nullptr, false);
  }();
  return results;
}

struct Case {
  std::string input;
  std::optional<std::string> base;
};

Case case_at(const json& entry) {
  if (entry.is_array()) return {entry.at(0).get<std::string>(), entry.at(1).get<std::string>()};
  return {entry.get<std::string>(), std::nullopt};
}

std::optional<Url> parse_case(const Case& c) {
  if (!c.base) return parse(c.input);
  const auto base = parse(*c.base);
  if (!base) return std::nullopt;
  return parse(c.input, &*base);
}

std::string describe(const Case& c) {
  json d = {{"input", c.input}};
  if (c.base) d["base"] = *c.base;
  return d.dump();
}

class AgainstNode : public testing::TestWithParam<std::string> {};

TEST_P(AgainstNode, EveryCaseMatches) {
  const json& reference = node_results();
  ASSERT_TRUE(reference.is_object()) << "running node on reference.mjs failed";
  const json& table = cases().at(GetParam());
  const json& expected = reference.at(GetParam());
  ASSERT_EQ(table.size(), expected.size());
  for (std::size_t i = 0; i < table.size(); ++i) {
    const Case c = case_at(table[i]);
    SCOPED_TRACE(describe(c));
    const auto ours = parse_case(c);
    const json& want = expected[i];
    if (want.is_null()) {
      EXPECT_FALSE(ours.has_value()) << "Node fails, we give " << ours->href();
      continue;
    }
    ASSERT_TRUE(ours.has_value()) << "Node gives " << want["href"];
    EXPECT_EQ(ours->href(), want["href"].get<std::string>());
    EXPECT_EQ(ours->username, want["username"].get<std::string>());
    EXPECT_EQ(ours->password, want["password"].get<std::string>());
    EXPECT_EQ(ours->host.value_or(""), want["hostname"].get<std::string>());
    EXPECT_EQ(ours->port ? std::to_string(*ours->port) : "", want["port"].get<std::string>());
    EXPECT_EQ(ours->path, want["pathname"].get<std::string>());
  }
}

std::vector<std::string> compared_categories() {
  return {"schemes_and_ports",
          "whitespace_and_controls",
          "credentials",
          "host_case_and_idna",
          "forbidden_host_code_points",
          "ipv4",
          "ipv6",
          "paths_and_dot_segments",
          "query_and_fragment",
          "opaque_paths",
          "file_urls",
          "relative_references"};
}

INSTANTIATE_TEST_SUITE_P(Categories, AgainstNode, testing::ValuesIn(compared_categories()),
                         [](const auto& info) { return info.param; });

TEST(CaseTable, EveryCategoryIsCompared) {
  auto names = compared_categories();
  std::vector<std::string> in_file;
  for (const auto& [name, _] : cases().items()) {
    if (is_compared(name)) in_file.push_back(name);
  }
  std::sort(names.begin(), names.end());
  std::sort(in_file.begin(), in_file.end());
  EXPECT_EQ(names, in_file);
}

// Serialising and parsing again gives the same URL, for every case of the table, including the
// IDNA cases that are not compared with Node.
TEST(CaseTable, HrefParsesBackToItself) {
  for (const auto& [name, table] : cases().items()) {
    for (const json& entry : table) {
      const Case c = case_at(entry);
      SCOPED_TRACE(name + " " + describe(c));
      const auto first = parse_case(c);
      if (!first) continue;
      const auto again = parse(first->href());
      ASSERT_TRUE(again.has_value()) << first->href();
      EXPECT_EQ(again->href(), first->href());
      EXPECT_EQ(again->host, first->host);
      EXPECT_EQ(again->path, first->path);
    }
  }
}

}  // namespace
