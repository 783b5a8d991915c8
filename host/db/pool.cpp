#include "db/pool.h"

#include <sqlite3.h>

#include "db/db_error.h"
#include "db/error_text.h"
#include "db/transaction.h"

namespace ostrelan::db {
namespace {

// A connection must come back the way the next caller expects it: in auto-commit mode. A
// transaction left open by a statement such as BEGIN would otherwise hold the write lock and
// keep later writes on this connection uncommitted.
bool reset_to_autocommit(Connection& connection) { return roll_back_if_open(connection); }

}  // namespace

Pool::Lease::~Lease() {
  if (pool_ && connection_) pool_->give_back(std::move(connection_));
}

std::shared_ptr<Pool> Pool::open(ConnectionOptions connection_options, PoolOptions options) {
  // Only the first connection creates the file and sets its journal mode; the mode is kept
  // in the file, and the later connections must not race each other to set it again.
  auto first = std::make_unique<Connection>(connection_options);
  connection_options.create_if_missing = false;
  connection_options.wal = false;
  std::shared_ptr<Pool> pool(new Pool(std::move(connection_options), options));
  std::lock_guard lock(pool->mutex_);
  pool->idle_.push_back({std::move(first), Clock::now()});
  pool->open_ = 1;
  return pool;
}

Pool::Pool(ConnectionOptions connection_options, PoolOptions options)
    : connection_options_(std::move(connection_options)), options_(options) {}

Pool::~Pool() = default;

bool Pool::worn_out(const Connection& connection, Clock::time_point now) const {
  return now - connection.opened_at() >= options_.max_lifetime;
}

void Pool::take_expired(Clock::time_point now, std::vector<std::unique_ptr<Connection>>& out) {
  for (auto it = idle_.begin(); it != idle_.end();) {
    if (now - it->since >= options_.idle_timeout || worn_out(*it->connection, now)) {
      out.push_back(std::move(it->connection));
      it = idle_.erase(it);
    } else {
      ++it;
    }
  }
}

void Pool::forget(std::size_t closed_connections) {
  if (closed_connections == 0) return;
  std::lock_guard lock(mutex_);
  open_ -= closed_connections;
  changed_.notify_all();
}

Pool::Lease Pool::acquire() {
  const auto deadline = Clock::now() + options_.acquire_timeout;
  for (;;) {
    std::vector<std::unique_ptr<Connection>> expired;
    std::unique_ptr<Connection> connection;
    bool open_new = false;
    {
      std::unique_lock lock(mutex_);
      for (;;) {
        if (closed_) throw DbError(errors::kPoolClosed);
        take_expired(Clock::now(), expired);
        if (!expired.empty()) break;  // they still count as open until really closed
        if (!idle_.empty()) {
          connection = std::move(idle_.back().connection);
          idle_.pop_back();
          break;
        }
        if (open_ < options_.max_connections) {
          ++open_;
          open_new = true;
          break;
        }
        if (Clock::now() >= deadline) throw DbError(errors::kPoolTimedOut);
        changed_.wait_until(lock, deadline);
      }
    }
    if (!expired.empty()) {
      // Closed outside the lock, then uncounted, which makes room; then look again.
      const std::size_t stale = expired.size();
      expired.clear();
      forget(stale);
      continue;
    }

    if (open_new) {
      try {
        connection = std::make_unique<Connection>(connection_options_);
      } catch (...) {
        forget(1);
        throw;
      }
    }
    // The check before handing out: a connection that cannot be brought back to auto-commit
    // mode is dropped and the caller gets another one.
    if (!reset_to_autocommit(*connection)) {
      connection.reset();
      forget(1);
      continue;
    }
    {
      std::lock_guard lock(mutex_);
      leased_.push_back(connection.get());
      // Closed while this one was being opened or checked: it must not start a statement that
      // close() can no longer stop.
      if (closed_) connection->stop_for_close();
    }
    return Lease(shared_from_this(), std::move(connection));
  }
}

void Pool::give_back(std::unique_ptr<Connection> connection) {
  const auto now = Clock::now();
  bool keep = !connection->stopped_for_close() && reset_to_autocommit(*connection) && !worn_out(*connection, now);
  {
    std::lock_guard lock(mutex_);
    std::erase(leased_, connection.get());
    if (keep && !closed_) {
      idle_.push_back({std::move(connection), now});
      changed_.notify_all();
      return;
    }
  }
  // Closed before it is uncounted, so close() returns only once every handle is really shut.
  connection.reset();
  forget(1);
}

void Pool::close() {
  std::vector<Idle> idle;
  {
    std::unique_lock lock(mutex_);
    closed_ = true;
    for (Connection* leased : leased_) leased->stop_for_close();
    changed_.notify_all();
    changed_.wait(lock, [this] { return open_ == idle_.size(); });
    idle = std::move(idle_);
    idle_.clear();
    open_ = 0;
  }
  idle.clear();
  changed_.notify_all();
}

bool Pool::is_closed() const {
  std::lock_guard lock(mutex_);
  return closed_;
}

std::size_t Pool::open_connections() const {
  std::lock_guard lock(mutex_);
  return open_;
}

}  // namespace ostrelan::db
