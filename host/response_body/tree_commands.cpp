/*
 * Answers the page's reads of a kept tree: a window of lines, each turned into a fixed eight-item
 * array of the line's kind, depth, key and value, or the tree's whole text. Each command first
 * finds the key's tree and throws kNoTree when none is kept. String tokens longer than token_cut
 * allows are shortened and closed with a quote, and a line holding any cut token gets a ninth
 * item.
 */
#include "response_body/tree_commands.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "core/args.h"
#include "response_body/error_text.h"
#include "response_body/json_tokens.h"
#include "response_body/token_cut.h"

namespace ostrelan::response_body {
namespace {

// The token as the page gets it: whole, or cut with a closing quote added (then `cut` is set).
Json shown_token(std::string_view token, bool& cut) {
  // Numbers, literals and bracket tokens are never cut and go out whole.
  if (token.empty() || token[0] != '"') return std::string(token);
  const std::optional<std::size_t> keep = token_cut(token);
  if (!keep) return std::string(token);
  // `cut` is shared by the key and the value of a line, so one flag covers both.
  cut = true;
  std::string shown(token.substr(0, *keep));
  shown += '"';
  return shown;
}

Json line_json(const JsonTree& tree, std::size_t line) {
  const LineKind kind = tree.kind(line);
  bool cut = false;
  Json out = Json::array({static_cast<int>(kind), tree.depth(line)});
  if (const std::optional<std::size_t> key_at = tree.key_at(line)) {
    const std::string_view text = tree.text();
    // The key runs from its opening quote to the end valid_string_end finds, closing quote
    // included.
    const std::string_view key = text.substr(*key_at, valid_string_end(text, *key_at) - *key_at);
    out.push_back(tree.utf16_offset(*key_at));
    out.push_back(shown_token(key, cut));
  } else {
    out.push_back(nullptr);
    out.push_back(nullptr);
  }
  // Each branch adds the same four items, valueAt, value, children and closing, so every line has
  // eight items before the optional flag.
  if (is_header(kind)) {
    out.push_back(nullptr);
    out.push_back(nullptr);
    out.push_back(tree.child_count(line));
    out.push_back(tree.closing_line(line));
  } else if (is_closing(kind)) {
    out.insert(out.end(), {nullptr, nullptr, 0, -1});
  } else {
    out.push_back(tree.utf16_offset(tree.value_at(line)));
    out.push_back(shown_token(tree.value_token(line), cut));
    out.push_back(0);
    out.push_back(-1);
  }
  // Only a cut line carries a ninth item, so the array's length alone shows the cut.
  if (cut) out.push_back(true);
  return out;
}

std::shared_ptr<const JsonTree> kept_tree(const KeptTrees& trees, const Args& args) {
  auto tree = trees.find(args.required_string("key"));
  if (!tree) throw std::runtime_error(errors::kNoTree);
  return tree;
}

}  // namespace

void response_tree_lines_command(const KeptTrees& trees, const Json& args, Reply reply) {
  Args a(args, "response_tree_lines");
  const std::size_t first = a.required_index("first");
  const std::size_t count = a.required_index("count");
  std::shared_ptr<const JsonTree> tree = kept_tree(trees, a);
  // The count is checked only after the tree is found, so a missing tree answers kNoTree before
  // any range error.
  if (count < 1 || count > kMaxLinesPerRead)
    throw ArgumentError(errors::line_count_out_of_range(count, kMaxLinesPerRead));
  if (first >= tree->line_count()) throw ArgumentError(errors::first_line_past_end(first, tree->line_count()));
  // Past the end the window shrinks: with 10 lines, first 8 and count 5 give end 10, so two lines
  // are sent.
  const std::size_t end = std::min(tree->line_count(), first + count);
  Json lines = Json::array();
  for (std::size_t line = first; line < end; ++line) lines.push_back(line_json(*tree, line));
  // Tokens are cut between characters of a text found to be UTF-8 when its tree was built.
  Answer answer = Answer::success(Json{{"lines", std::move(lines)}});
  answer.utf8_checked = true;
  reply(std::move(answer));
}

void response_text_command(const KeptTrees& trees, const Json& args, Reply reply) {
  Args a(args, "response_text");
  std::shared_ptr<const JsonTree> tree = kept_tree(trees, a);
  // The text the tree was built from goes out as one string, not split into windows.
  Answer answer = Answer::success(tree->text());
  answer.utf8_checked = true;
  reply(std::move(answer));
}

}  // namespace ostrelan::response_body
