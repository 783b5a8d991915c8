// The trees of large JSON response bodies, with their decoded text, kept in the host for the page
// to read a window of lines at a time (tree_commands.h). Keyed as the raw bodies are
// (core/kept_bodies.h: the request's id), and tied to them: whenever the raw body under a key is
// let go or replaced, the tree under that key goes too, so a tree never outlives the response it
// was built from.
//
// Trees are held in memory up to a budget of their own; a tree that would pass it is not kept
// (the page then gets the body as text and scans it itself). Thread-safe.
#pragma once
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "core/kept_bodies.h"
#include "response_body/json_tree.h"

namespace ostrelan::response_body {

class KeptTrees {
 public:
  static constexpr std::size_t kDefaultMemoryBudget = std::size_t{1} << 30;

  // Follows `bodies`, which must outlive this, from now until this is gone.
  explicit KeptTrees(KeptBodies& bodies, std::size_t memory_budget = kDefaultMemoryBudget);
  ~KeptTrees();
  KeptTrees(const KeptTrees&) = delete;
  KeptTrees& operator=(const KeptTrees&) = delete;

  // Keeps `tree` under `key` in place of what was kept there. False when it would pass the
  // budget (the key then holds nothing).
  bool keep(const std::string& key, JsonTree tree);
  void forget(const std::string& key);
  // Null when nothing is kept under `key`. The tree stays whole for as long as it is held, even
  // if the key is let go meanwhile.
  std::shared_ptr<const JsonTree> find(const std::string& key) const;

  std::size_t in_memory() const;

 private:
  struct Kept {
    std::shared_ptr<const JsonTree> tree;
    std::size_t bytes;
  };

  KeptBodies& bodies_;
  const std::size_t memory_budget_;
  mutable std::mutex mutex_;
  std::map<std::string, Kept> trees_;  // guarded by mutex_
  std::size_t in_memory_ = 0;          // guarded by mutex_
};

}  // namespace ostrelan::response_body
