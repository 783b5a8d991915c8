// When a dying page stops being brought back: at the third death within a minute, counted over a
// sliding minute, so deaths spread out over time are always repaired.
#include <gtest/gtest.h>

#include <vector>

#include "shell/restart_budget.h"

using ostrelan::shell::RestartBudget;

namespace {

using namespace std::chrono_literals;

TEST(RestartBudget, ThirdDeathWithinAMinuteStops) {
  struct Case {
    const char* what;
    std::vector<std::chrono::milliseconds> deaths;  // since the first
    std::vector<bool> restart;                      // the answer at each death
  };
  const Case cases[] = {
      {"one death", {0ms}, {true}},
      {"two quick deaths", {0ms, 100ms}, {true, true}},
      {"three quick deaths", {0ms, 100ms, 200ms}, {true, true, false}},
      {"three within the minute", {0ms, 30s, 59'999ms}, {true, true, false}},
      {"the first has left the minute", {0ms, 30s, 60s}, {true, true, true}},
      {"one a minute, for ever", {0ms, 60s, 120s, 180s, 240s}, {true, true, true, true, true}},
      {"a burst after a quiet spell", {0ms, 50s, 2min, 2min + 1s, 2min + 2s}, {true, true, true, true, false}},
      {"a window that slides", {0ms, 40s, 70s, 90s}, {true, true, true, false}},
  };
  for (const auto& c : cases) {
    RestartBudget budget(3, 1min);
    const auto start = RestartBudget::Clock::time_point{} + 1h;
    for (size_t i = 0; i < c.deaths.size(); ++i)
      EXPECT_EQ(budget.restart_after_death(start + c.deaths[i]), c.restart[i]) << c.what << ", death " << i + 1;
  }
}

}  // namespace
