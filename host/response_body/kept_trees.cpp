/*
 * Holds built trees by key under one mutex, adding up their memory_bytes to stay within the
 * budget, and drops a key's tree whenever KeptBodies reports that key forgotten.
 */
#include "response_body/kept_trees.h"

namespace ostrelan::response_body {

KeptTrees::KeptTrees(KeptBodies& bodies, std::size_t memory_budget) : bodies_(bodies), memory_budget_(memory_budget) {
  bodies_.on_forget([this](const std::string& key) { forget(key); });
}

// Clears the callback so that bodies let go later do not call into a destroyed object.
KeptTrees::~KeptTrees() { bodies_.on_forget(nullptr); }

bool KeptTrees::keep(const std::string& key, JsonTree tree) {
  const std::size_t bytes = tree.memory_bytes();
  auto held = std::make_shared<const JsonTree>(std::move(tree));
  // Declared before the lock, so it is destroyed after the lock is released.
  std::shared_ptr<const JsonTree> gone;  // let go outside the lock: a large tree takes a while to free
  std::lock_guard lock(mutex_);
  if (auto it = trees_.find(key); it != trees_.end()) {
    gone = std::move(it->second.tree);
    in_memory_ -= it->second.bytes;
    trees_.erase(it);
  }
  // The old tree is already gone, so a rejected replacement leaves the key empty. Written as a
  // subtraction from the budget so the comparison cannot overflow, since in_memory_ never passes
  // the budget.
  if (bytes > memory_budget_ - in_memory_) return false;
  in_memory_ += bytes;
  trees_.emplace(key, Kept{std::move(held), bytes});
  return true;
}

void KeptTrees::forget(const std::string& key) {
  std::shared_ptr<const JsonTree> gone;
  std::lock_guard lock(mutex_);
  auto it = trees_.find(key);
  if (it == trees_.end()) return;
  gone = std::move(it->second.tree);
  in_memory_ -= it->second.bytes;
  trees_.erase(it);
}

std::shared_ptr<const JsonTree> KeptTrees::find(const std::string& key) const {
  std::lock_guard lock(mutex_);
  auto it = trees_.find(key);
  return it == trees_.end() ? nullptr : it->second.tree;
}

std::size_t KeptTrees::in_memory() const {
  std::lock_guard lock(mutex_);
  return in_memory_;
}

}  // namespace ostrelan::response_body
