#include "http/io_loop.h"

namespace ostrelan::http {

IoLoop::IoLoop() {
  curl_global_init(CURL_GLOBAL_DEFAULT);
  multi_ = curl_multi_init();
  // No multiplexing onto another call's connection.
  curl_multi_setopt(multi_, CURLMOPT_PIPELINING, static_cast<long>(CURLPIPE_NOTHING));
  thread_ = std::thread([this] { run(); });
}

IoLoop::~IoLoop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  curl_multi_wakeup(multi_);
  thread_.join();
  abandon_active();
  for (auto& call : submitted_) call->abandon();
  submitted_.clear();
  for (auto& cancellation : cancellations_) cancellation.done();
  cancellations_.clear();
  curl_multi_cleanup(multi_);
}

IoLoop& IoLoop::shared() {
  static IoLoop loop;
  return loop;
}

void IoLoop::submit(std::unique_ptr<HttpCall> call) {
  {
    std::lock_guard lock(mutex_);
    if (!calls_stopped_) submitted_.push_back(std::move(call));
  }
  if (call) {
    call->abandon();  // refused; answered outside the lock, since answering runs the caller's reply
    return;
  }
  curl_multi_wakeup(multi_);
}

void IoLoop::cancel(std::string request_id, std::function<void()> done) {
  {
    std::lock_guard lock(mutex_);
    cancellations_.push_back({std::move(request_id), std::move(done)});
  }
  curl_multi_wakeup(multi_);
}

void IoLoop::stop_calls() {
  {
    std::lock_guard lock(mutex_);
    calls_stopped_ = true;
  }
  curl_multi_wakeup(multi_);
}

void IoLoop::add(CURL* easy, std::unique_ptr<HttpCall> call) {
  if (curl_multi_add_handle(multi_, easy) != CURLM_OK) {
    call->abandon();
    return;
  }
  active_.emplace(easy, std::move(call));
}

void IoLoop::abandon_active() {
  for (auto& [easy, call] : active_) {
    curl_multi_remove_handle(multi_, easy);
    call->abandon();
  }
  active_.clear();
}

void IoLoop::adopt_submitted() {
  std::vector<std::unique_ptr<HttpCall>> calls;
  bool stopped;
  {
    std::lock_guard lock(mutex_);
    calls.swap(submitted_);
    stopped = calls_stopped_;
  }
  if (stopped) {
    abandon_active();
    for (auto& call : calls) call->abandon();
    return;
  }
  for (auto& call : calls) {
    if (CURL* easy = call->begin()) add(easy, std::move(call));
  }
}

// Runs after adopt_submitted, so a call submitted before its cancellation is already active here.
void IoLoop::apply_cancellations() {
  std::vector<Cancellation> cancellations;
  {
    std::lock_guard lock(mutex_);
    cancellations.swap(cancellations_);
  }
  for (auto& cancellation : cancellations) {
    for (auto it = active_.begin(); it != active_.end();) {
      if (it->second->request_id() != cancellation.request_id) {
        ++it;
        continue;
      }
      curl_multi_remove_handle(multi_, it->first);
      std::unique_ptr<HttpCall> call = std::move(it->second);
      it = active_.erase(it);
      call->cancel();
    }
    cancellation.done();
  }
}

void IoLoop::collect_finished() {
  int queued = 0;
  while (CURLMsg* msg = curl_multi_info_read(multi_, &queued)) {
    if (msg->msg != CURLMSG_DONE) continue;
    CURL* easy = msg->easy_handle;
    CURLcode code = msg->data.result;
    curl_multi_remove_handle(multi_, easy);
    auto it = active_.find(easy);
    if (it == active_.end()) continue;
    std::unique_ptr<HttpCall> call = std::move(it->second);
    active_.erase(it);
    if (CURL* next = call->hop_finished(code)) add(next, std::move(call));
  }
}

void IoLoop::run() {
  for (;;) {
    {
      std::lock_guard lock(mutex_);
      if (stopping_) return;
    }
    adopt_submitted();
    apply_cancellations();
    int running = 0;
    curl_multi_perform(multi_, &running);
    collect_finished();
    curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
  }
}

}  // namespace ostrelan::http
