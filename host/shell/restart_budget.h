// How often a dying page is brought back: every death is noted with its time, and the one that
// makes `limit` deaths within `period` says to stop, so a page that dies at once every time ends
// in a message instead of an endless reload loop.
#pragma once
#include <chrono>
#include <cstddef>
#include <deque>

namespace ostrelan::shell {

class RestartBudget {
 public:
  using Clock = std::chrono::steady_clock;

  RestartBudget(std::size_t limit, Clock::duration period) : limit_(limit), period_(period) {}

  // Notes a death at `now` (times never go backwards); true if the page should be restarted.
  bool restart_after_death(Clock::time_point now) {
    deaths_.push_back(now);
    while (now - deaths_.front() >= period_) deaths_.pop_front();  // only the last `period` counts
    return deaths_.size() < limit_;
  }

 private:
  std::size_t limit_;
  Clock::duration period_;
  std::deque<Clock::time_point> deaths_;  // within the last period, oldest first
};

}  // namespace ostrelan::shell
