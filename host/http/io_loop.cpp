#include "http/io_loop.h"

namespace ostrelan::http {

IoLoop::IoLoop() {
  multi_ = curl_multi_init();
  // No multiplexing onto another call's connection.
  curl_multi_setopt(multi_, CURLMOPT_PIPELINING, static_cast<long>(CURLPIPE_NOTHING));
  thread_ = std::thread([this] { run(); });
}

IoLoop::~IoLoop() { stop(); }

void IoLoop::stop() {
  {
    std::lock_guard lock(mutex_);
    if (stopped_) return;
    stopped_ = true;
    calls_stopped_ = true;
  }
  curl_multi_wakeup(multi_);
  thread_.join();
  abandon_active();
  // Whatever came in while the thread was ending: nothing adds to these once stopped_ is set.
  for (auto& call : submitted_) call->abandon();
  submitted_.clear();
  finish_cancellations();
  answer_builders_.reset();  // the answers being built are given first
  curl_multi_cleanup(multi_);
  multi_ = nullptr;
}

std::shared_ptr<IoLoop::Ticket> IoLoop::take_ticket(std::string request_id) {
  std::lock_guard lock(mutex_);
  auto ticket = std::make_shared<Ticket>(*this, std::move(request_id), next_sequence_++);
  tickets_.emplace(ticket->request_id_, ticket.get());
  return ticket;
}

std::uint64_t IoLoop::next_sequence() {
  std::lock_guard lock(mutex_);
  return next_sequence_++;
}

void IoLoop::forget(Ticket* ticket) {
  std::lock_guard lock(mutex_);
  if (!ticket->submitted_) forget_locked(ticket);
}

void IoLoop::forget_locked(Ticket* ticket) {
  auto [first, last] = tickets_.equal_range(ticket->request_id_);
  for (auto it = first; it != last; ++it) {
    if (it->second != ticket) continue;
    tickets_.erase(it);
    return;
  }
}

void IoLoop::submit(std::unique_ptr<HttpCall> call, std::shared_ptr<Ticket> ticket) {
  bool cancelled = false;
  {
    std::lock_guard lock(mutex_);
    if (ticket) {
      forget_locked(ticket.get());
      ticket->submitted_ = true;
      cancelled = ticket->cancelled_;
      call->set_sequence(ticket->sequence_);
    } else {
      call->set_sequence(next_sequence_++);
    }
    if (!calls_stopped_ && !cancelled) {
      submitted_.push_back(std::move(call));
      curl_multi_wakeup(multi_);  // under the lock, so stop cannot have cleaned the multi up yet
    }
  }
  // Answered outside the lock, since answering runs the caller's reply.
  if (!call) return;
  if (cancelled)
    call->cancel();
  else
    call->abandon();  // refused: the loop is stopping
}

void IoLoop::cancel(std::string request_id, std::uint64_t sequence, std::function<void()> done) {
  {
    std::lock_guard lock(mutex_);
    auto [first, last] = tickets_.equal_range(request_id);
    for (auto it = first; it != last; ++it)
      if (it->second->sequence_ < sequence) it->second->cancelled_ = true;
    if (!stopped_) {
      cancellations_.push_back({std::move(request_id), sequence, std::move(done)});
      curl_multi_wakeup(multi_);
      return;
    }
  }
  done();  // stopped: every call has answered already
}

void IoLoop::stop_calls() {
  std::lock_guard lock(mutex_);
  if (stopped_) return;
  calls_stopped_ = true;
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
    if (CURL* easy = call->begin(*answer_builders_, [this](CURL* paused) { resume_upload(paused); }))
      add(easy, std::move(call));
  }
}

void IoLoop::resume_upload(CURL* easy) {
  std::lock_guard lock(mutex_);
  if (stopped_) return;
  resumes_.push_back(easy);
  curl_multi_wakeup(multi_);  // under the lock, so stop cannot have cleaned the multi up yet
}

// libcurl lets only the thread driving the multi resume a transfer. A handle that has ended since
// its reader asked is no longer active and is left alone. One made since at the same address may
// be resumed for nothing: its read callback then finds its buffer empty and pauses it again.
void IoLoop::apply_resumes() {
  std::vector<CURL*> resumes;
  {
    std::lock_guard lock(mutex_);
    resumes.swap(resumes_);
  }
  for (CURL* easy : resumes)
    if (active_.contains(easy)) curl_easy_pause(easy, CURLPAUSE_CONT);
}

void IoLoop::finish_cancellations() {
  for (auto& cancellation : cancellations_) cancellation.done();
  cancellations_.clear();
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
      if (it->second->request_id() != cancellation.request_id || it->second->sequence() > cancellation.sequence) {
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
      if (stopped_) return;
    }
    adopt_submitted();
    apply_cancellations();
    apply_resumes();
    int running = 0;
    curl_multi_perform(multi_, &running);
    collect_finished();
    curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
  }
}

}  // namespace ostrelan::http
