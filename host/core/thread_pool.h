// The async runtime commands run on: a fixed set of worker threads taking tasks from one queue.
// Commands never run on the GTK main thread; long network waits live on the HTTP I/O thread,
// so a worker is only ever busy with CPU or database work.
#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace ostrelan {

class ThreadPool {
 public:
  explicit ThreadPool(unsigned threads = default_size());
  ~ThreadPool();  // runs every queued task, then joins
  ThreadPool(const ThreadPool&) = delete;
  ThreadPool& operator=(const ThreadPool&) = delete;

  void post(std::function<void()> task);
  static unsigned default_size();

 private:
  void run();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> queue_;
  bool stopping_ = false;
  std::vector<std::thread> workers_;
};

}  // namespace ostrelan
