// A bounded pool of connections to one database file. Callers lease a connection for one
// call; a lease gives it back when it ends. Waits are bounded, idle and old connections
// are replaced, and a closed pool refuses new leases until it is replaced.
#pragma once
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

#include "db/connection.h"

namespace ostrelan::db {

struct PoolOptions {
  std::size_t max_connections = 10;
  std::chrono::milliseconds acquire_timeout = std::chrono::seconds(30);
  std::chrono::milliseconds idle_timeout = std::chrono::minutes(10);
  std::chrono::milliseconds max_lifetime = std::chrono::minutes(30);
  // How long one of the page's statements may run before it is stopped.
  std::chrono::milliseconds statement_limit = std::chrono::seconds(30);
};

class Pool : public std::enable_shared_from_this<Pool> {
 public:
  using Clock = Connection::Clock;

  class Lease {
   public:
    Lease(Lease&&) noexcept = default;
    Lease& operator=(Lease&&) = delete;
    ~Lease();
    Connection& operator*() const { return *connection_; }
    Connection* operator->() const { return connection_.get(); }

   private:
    friend class Pool;
    Lease(std::shared_ptr<Pool> pool, std::unique_ptr<Connection> connection)
        : pool_(std::move(pool)), connection_(std::move(connection)) {}
    std::shared_ptr<Pool> pool_;
    std::unique_ptr<Connection> connection_;
  };

  // Creates the pool and opens its first connection, proving the file can be opened.
  // Throws DbError when that connection fails.
  static std::shared_ptr<Pool> open(ConnectionOptions connection_options, PoolOptions options = {});
  ~Pool();

  // A free connection, a new one while fewer than max_connections are open, or the first one
  // given back within acquire_timeout. Throws DbError with "pool timed out while waiting for an
  // open connection" or "attempted to acquire a connection on a closed pool".
  Lease acquire();

  // Refuses new leases, stops the statements running on leased connections (so a statement that
  // would run for ever cannot hold the program open), waits for those connections to come back,
  // and closes them all.
  void close();
  bool is_closed() const;

  // Connections open right now, leased or idle (for tests and diagnostics).
  std::size_t open_connections() const;

 private:
  struct Idle {
    std::unique_ptr<Connection> connection;
    Clock::time_point since;
  };

  Pool(ConnectionOptions connection_options, PoolOptions options);
  void give_back(std::unique_ptr<Connection> connection);
  bool worn_out(const Connection& connection, Clock::time_point now) const;
  // Moves idle connections past their idle or life limit into `out`; caller holds the lock and,
  // once they are closed, calls forget() for them.
  void take_expired(Clock::time_point now, std::vector<std::unique_ptr<Connection>>& out);
  // Uncounts connections that have been closed and wakes waiters.
  void forget(std::size_t closed_connections);

  const ConnectionOptions connection_options_;
  const PoolOptions options_;

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Idle> idle_;  // most recently returned last
  std::vector<Connection*> leased_;
  std::size_t open_ = 0;  // idle + leased + being opened
  bool closed_ = false;
};

}  // namespace ostrelan::db
