/*
 * Runs posted tasks on a fixed set of threads, each waiting on one condition variable for the
 * shared queue.
 */
#include "core/thread_pool.h"

#include <algorithm>

namespace ostrelan {

// At least eight workers, more on machines reporting more hardware threads.
unsigned ThreadPool::default_size() { return std::max(8u, std::thread::hardware_concurrency()); }

ThreadPool::ThreadPool(unsigned threads) {
  workers_.reserve(threads);
  for (unsigned i = 0; i < threads; ++i) workers_.emplace_back([this] { run(); });
}

ThreadPool::~ThreadPool() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (auto& t : workers_) t.join();
}

void ThreadPool::post(std::function<void()> task) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(task));
  }
  wake_.notify_one();
}

void ThreadPool::run() {
  for (;;) {
    std::function<void()> task;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      // The queue is empty here only when stopping, so queued tasks still run before a worker
      // exits.
      if (queue_.empty()) return;
      task = std::move(queue_.front());
      queue_.pop_front();
    }
    task();
  }
}

}  // namespace ostrelan
