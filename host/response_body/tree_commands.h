// The commands over the trees kept by make_http_request's `treeAbove` (kept_trees.h):
//   response_tree_lines {key, first, count} -> {"lines": [line, ...]}, lines first..first+count-1
//       (count 1 to 4096; fewer at the end), each line
//       [kind, depth, keyAt, key, valueAt, value, children, closing]:
//       keyAt/key: the UTF-16 offset of the key's opening quote and the key as written, or
//       null/null (the root, elements, closing lines); valueAt/value: leaves only, the value's
//       offset and its token as written, else null/null; children: headers only, how many
//       members or elements, else 0; closing: headers only, the closing line, else -1. A line
//       whose key or value string is longer than 600,000 units is cut (token_cut.h) and carries
//       a ninth item, true.
//   response_text {key} -> the decoded body text the tree was built from, as one string
// A key with no tree answers errors::kNoTree.
#pragma once
#include "core/answer.h"
#include "core/json.h"
#include "response_body/kept_trees.h"

namespace ostrelan::response_body {

inline constexpr std::size_t kMaxLinesPerRead = 4096;

void response_tree_lines_command(const KeptTrees& trees, const Json& args, Reply reply);
void response_text_command(const KeptTrees& trees, const Json& args, Reply reply);

}  // namespace ostrelan::response_body
