// The connection pool on its own: its bound, bounded waits, closing, replacement of idle and
// old connections, and the per-connection settings.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "db/db_error.h"
#include "db/pool.h"
#include "db/query.h"
#include "db_test_support.h"

namespace ostrelan::db::test {
namespace {

using namespace std::chrono_literals;

// Each test gets its own temporary home, so pool.db starts out absent and no state carries over
// between tests.
class PoolTest : public ::testing::Test {
 protected:
  // Called with no options, it uses PoolOptions' defaults. The brace list's fields are the
  // connection maximum, the wait limit for acquire, the idle limit and the life limit, in that
  // order, as the tests below use them.
  std::shared_ptr<Pool> open(PoolOptions options = {}) {
    return Pool::open({home.root() / "pool.db", true, true}, options);
  }
  // Returns the DbError's message, or an empty string when fn finishes without throwing; any other
  // exception type passes through to the test.
  static std::string error_of(const std::function<void()>& fn) {
    try {
      fn();
    } catch (const DbError& e) {
      return e.what();
    }
    return "";
  }
  TempConfigHome home;
};

TEST_F(PoolTest, EveryConnectionHasForeignKeysAndBusyTimeout) {
  auto pool = open();
  std::vector<Pool::Lease> leases;
  // All ten leases are held at the same time, so the pool cannot reuse one and must open ten
  // separate connections. The per-connection checks below therefore cover ten distinct
  // connections, not one connection seen ten times.
  for (int i = 0; i < 10; ++i) leases.push_back(pool->acquire());
  EXPECT_EQ(pool->open_connections(), 10u);
  for (auto& lease : leases) {
    EXPECT_EQ(select_query(*lease, "PRAGMA foreign_keys", Json::array())[0]["foreign_keys"], 1);
    // A busy timeout of 5000 ms, foreign-key enforcement and WAL journaling are expected on every
    // connection, not only on the first one opened.
    EXPECT_EQ(select_query(*lease, "PRAGMA busy_timeout", Json::array())[0]["timeout"], 5000);
    EXPECT_EQ(select_query(*lease, "PRAGMA journal_mode", Json::array())[0]["journal_mode"], "wal");
  }
}

TEST_F(PoolTest, WaitIsBoundedAndAReturnedConnectionIsReused) {
  auto pool = open({2, 50ms, 10min, 30min});
  // The lease sits in an optional so that reset() can hand it back in the middle of the test while
  // b stays held.
  std::optional<Pool::Lease> a(pool->acquire());
  Pool::Lease b = pool->acquire();
  // With two leases out and a maximum of 2, the third acquire waits the 50ms limit and then
  // throws. The count that follows shows that the wait did not open a third connection.
  EXPECT_EQ(error_of([&] { pool->acquire(); }), "pool timed out while waiting for an open connection");
  EXPECT_EQ(pool->open_connections(), 2u);
  a.reset();
  // The connection that a's reset gave back is reused: the count stays at 2 instead of growing to
  // 3.
  Pool::Lease c = pool->acquire();
  EXPECT_EQ(pool->open_connections(), 2u);
}

TEST_F(PoolTest, AWaiterGetsTheConnectionGivenBack) {
  auto pool = open({1, 60s, 10min, 30min});
  std::optional<Pool::Lease> held(pool->acquire());
  std::atomic<bool> got{false};
  std::thread waiter([&] {
    Pool::Lease lease = pool->acquire();
    got = true;
  });
  // The pause gives the waiter time to block. It cannot have timed out yet, because its wait limit
  // is 60s.
  std::this_thread::sleep_for(20ms);
  EXPECT_FALSE(got);
  held.reset();
  waiter.join();
  EXPECT_TRUE(got);
}

TEST_F(PoolTest, AWaiterGetsANewConnectionWhenTheReturnedOneHasExpired) {
  // The returned connection is past its idle limit at once; it must make room for a new one
  // rather than keep counting against the maximum until the wait runs out.
  auto pool = open({1, 5s, 0ms, 30min});
  std::optional<Pool::Lease> held(pool->acquire());
  std::string error = "not run";
  // If acquire succeeds, error_of overwrites the "not run" marker with an empty string. If the
  // thread never ran, the marker would remain and fail the check.
  std::thread waiter([&] { error = error_of([&] { Pool::Lease lease = pool->acquire(); }); });
  std::this_thread::sleep_for(20ms);
  held.reset();
  waiter.join();
  EXPECT_EQ(error, "");
  // An idle limit of 0ms means the returned connection is already expired, so it is closed and the
  // waiter opens a fresh one. The count is 1, not 2, against a maximum of 1.
  EXPECT_EQ(pool->open_connections(), 1u);
  pool->close();
  EXPECT_EQ(pool->open_connections(), 0u);
}

TEST_F(PoolTest, NeverMoreThanTheMaximumAtOnce) {
  auto pool = open({3, 60s, 10min, 30min});
  // in_use counts the leases held at this moment, and peak keeps the highest value in_use ever
  // reached.
  std::atomic<int> in_use{0}, peak{0}, failures{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 12; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 40; ++i) {
        try {
          Pool::Lease lease = pool->acquire();
          int now = ++in_use;
          int seen = peak;
          // Raises peak to now only when now is larger. On failure, compare_exchange_weak reloads
          // seen, and the loop ends as soon as another thread has stored a value that is at least
          // as high.
          while (now > seen && !peak.compare_exchange_weak(seen, now)) {
          }
          select_query(*lease, "SELECT 1", Json::array());
          --in_use;
        } catch (const DbError&) {
          ++failures;
        }
      }
    });
  for (auto& t : threads) t.join();
  // The 12 threads make 480 acquires in all. With a 60s wait limit, none of them is expected to
  // time out.
  EXPECT_EQ(failures, 0);
  EXPECT_LE(peak, 3);
  EXPECT_LE(pool->open_connections(), 3u);
}

TEST_F(PoolTest, CloseWaitsForLeasesAndThenRefuses) {
  auto pool = open();
  std::optional<Pool::Lease> held(pool->acquire());
  Pool::Lease idle = pool->acquire();
  { Pool::Lease drop = std::move(idle); }
  std::atomic<bool> released{false};
  std::atomic<bool> released_when_closed{false};
  std::thread closer([&] {
    pool->close();
    // Reads the flag only after close() has returned, which records whether the held lease had
    // already been given back by then.
    released_when_closed = released.load();
  });
  std::this_thread::sleep_for(50ms);
  // The flag is set before held.reset(). If close() had returned during the 50ms pause without
  // waiting for the lease, it would read false.
  released = true;
  held.reset();
  closer.join();
  EXPECT_TRUE(released_when_closed);
  EXPECT_TRUE(pool->is_closed());
  EXPECT_EQ(pool->open_connections(), 0u);
  EXPECT_EQ(error_of([&] { pool->acquire(); }), "attempted to acquire a connection on a closed pool");
  // The last connection is gone, so SQLite has folded the log back into the file.
  EXPECT_FALSE(std::filesystem::exists(home.root() / "pool.db-wal"));
}

// A TEMP table lives only as long as its connection: finding it again means the same
// connection was handed out.
bool same_connection_again(Pool& pool) {
  {
    // The inner scope ends this lease before the second acquire, so that acquire can receive the
    // same connection back.
    Pool::Lease lease = pool.acquire();
    execute_query(*lease, "CREATE TEMP TABLE IF NOT EXISTS mark (x)", Json::array());
  }
  Pool::Lease lease = pool.acquire();
  try {
    select_query(*lease, "SELECT * FROM temp.mark", Json::array());
    return true;
  } catch (const DbError&) {
    return false;
  }
}

TEST_F(PoolTest, IdleAndOldConnectionsAreReplaced) {
  struct Case {
    const char* name;
    PoolOptions options;
    bool reused;
  };
  // Under the defaults, the returned connection comes back with its TEMP table. With an idle or
  // life limit of 0ms it is expired on return, so the second lease is a new connection that lacks
  // the table.
  const Case cases[] = {
      {"defaults", PoolOptions{}, true},
      {"idle limit reached", PoolOptions{10, 30s, 0ms, 30min}, false},
      {"life limit reached", PoolOptions{10, 30s, 10min, 0ms}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto pool = open(c.options);
    EXPECT_EQ(same_connection_again(*pool), c.reused);
    // At most one connection stays open, which shows that an expired connection is closed rather
    // than kept next to its replacement.
    EXPECT_LE(pool->open_connections(), 1u);
  }
}

TEST_F(PoolTest, ATransactionLeftOpenIsRolledBackOnReturn) {
  // A maximum of 1 forces the second acquire to receive the same connection that was left inside a
  // transaction.
  auto pool = open({1, 30s, 10min, 30min});
  {
    Pool::Lease lease = pool->acquire();
    // This CREATE TABLE runs before BEGIN and is committed by itself. That is why the later count
    // finds the table with 0 rows instead of raising an error.
    execute_query(*lease, "CREATE TABLE t (x)", Json::array());
    execute_query(*lease, "BEGIN", Json::array());
    execute_query(*lease, "INSERT INTO t VALUES (1)", Json::array());
  }
  Pool::Lease lease = pool->acquire();
  EXPECT_FALSE(lease->in_transaction());
  EXPECT_EQ(select_query(*lease, "SELECT count(*) AS n FROM t", Json::array())[0]["n"], 0);
}

TEST_F(PoolTest, OpenFailsWhenTheFileCannotBeOpened) {
  EXPECT_EQ(error_of([&] {
              // Here the parent directory does not exist. In the second case, with both flags
              // false, an absent file in an existing directory also fails with SQLite's code 14.
              Pool::open({home.root() / "missing" / "x.db", true, true});
            }),
            "error returned from database: (code: 14) unable to open database file");
  EXPECT_EQ(error_of([&] {
              Pool::open({home.root() / "absent.db", false, false});
            }),
            "error returned from database: (code: 14) unable to open database file");
}

}  // namespace
}  // namespace ostrelan::db::test
