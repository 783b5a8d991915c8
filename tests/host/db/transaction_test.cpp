// The scoped transaction on its own: commit only on request, rollback on every other way out,
// and what statements inside may do about the transaction in each mode.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <string>

#include "db/connection.h"
#include "db/db_error.h"
#include "db/transaction.h"
#include "db_test_support.h"

namespace ostrelan::db::test {
namespace {

class TransactionTest : public ::testing::Test {
 protected:
  void SetUp() override { connection.execute_script("CREATE TABLE t (x INTEGER)"); }
  int rows() {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(connection.handle(), "SELECT count(*) FROM t", -1, &s, nullptr);
    sqlite3_step(s);
    const int n = sqlite3_column_int(s, 0);
    sqlite3_finalize(s);
    return n;
  }
  TempConfigHome home;
  Connection connection{{home.root() / "t.db", true, true}};
};

TEST_F(TransactionTest, CommitsOnlyWhenAsked) {
  {
    Transaction transaction(connection);
    connection.execute_script("INSERT INTO t VALUES (1)");
  }
  EXPECT_EQ(rows(), 0);
  EXPECT_FALSE(connection.in_transaction());
  {
    Transaction transaction(connection);
    connection.execute_script("INSERT INTO t VALUES (1)");
    transaction.commit();
  }
  EXPECT_EQ(rows(), 1);
}

TEST_F(TransactionTest, NestedControlIsRefusedByDefaultAndAllowedOnRequest) {
  {
    Transaction transaction(connection);
    EXPECT_THROW(connection.execute_script("COMMIT"), DbError);
    connection.execute_script("SAVEPOINT s; INSERT INTO t VALUES (1); RELEASE s");  // savepoints stay usable
  }
  EXPECT_EQ(rows(), 0);
  {
    Transaction transaction(connection, Transaction::Nested::allowed);
    connection.execute_script("INSERT INTO t VALUES (1); COMMIT");
    EXPECT_FALSE(connection.in_transaction());
  }
  EXPECT_EQ(rows(), 1) << "the script's own COMMIT stands";
  connection.execute_script("BEGIN; COMMIT");  // the refusal ends with its transaction
}

TEST_F(TransactionTest, RollBackIfOpen) {
  EXPECT_TRUE(roll_back_if_open(connection));
  connection.execute_script("BEGIN; INSERT INTO t VALUES (1)");
  EXPECT_TRUE(roll_back_if_open(connection));
  EXPECT_FALSE(connection.in_transaction());
  EXPECT_EQ(rows(), 0);
}

}  // namespace
}  // namespace ostrelan::db::test
