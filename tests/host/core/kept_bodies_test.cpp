// The raw response bodies kept per key: in memory up to the budget, in an unlinked temporary file
// past it, read back exactly either way, and let go when kept again or forgotten.
#include "core/kept_bodies.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

namespace ostrelan {
namespace {

namespace fs = std::filesystem;

std::string pattern(std::size_t n) {
  std::string out(n, '\0');
  for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<char>((i * 31 + 7) % 256);
  return out;
}

std::string written_out(const KeptBodies& kept, const std::string& key) {
  char name[] = "/tmp/ostrelan-kept-out-XXXXXX";
  int fd = mkstemp(name);
  EXPECT_GE(fd, 0);
  std::optional<std::string> failure = kept.write_to(key, fd);
  EXPECT_EQ(failure, std::optional<std::string>(""));
  std::string out(static_cast<std::size_t>(lseek(fd, 0, SEEK_END)), '\0');
  EXPECT_EQ(pread(fd, out.data(), out.size(), 0), static_cast<ssize_t>(out.size()));
  close(fd);
  unlink(name);
  return out;
}

class KeptBodiesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/ostrelan-kept-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    folder = name;
  }
  void TearDown() override { fs::remove_all(folder); }
  fs::path folder;
};

TEST_F(KeptBodiesTest, BodiesPastTheBudgetGoToAFileNoOneCanNameAndReadBackExactly) {
  KeptBodies kept(1000, folder.string());
  const std::string small = pattern(600), other = pattern(500), large = pattern(3 << 20);
  ASSERT_TRUE(kept.keep("a", small));
  ASSERT_TRUE(kept.keep("b", other));  // would pass the budget beside "a": spilled
  ASSERT_TRUE(kept.keep("c", large));
  EXPECT_EQ(kept.in_memory(), 600u);
  EXPECT_TRUE(fs::is_empty(folder));  // spilled files have no name

  struct Case {
    std::string key;
    const std::string& bytes;
  };
  for (const Case& c : {Case{"a", small}, Case{"b", other}, Case{"c", large}}) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(kept.size(c.key), c.bytes.size());
    EXPECT_EQ(written_out(kept, c.key), c.bytes);
    EXPECT_EQ(kept.read(c.key, 0, c.bytes.size() + 10), c.bytes);
    EXPECT_EQ(kept.read(c.key, 100, 50), c.bytes.substr(100, 50));
    EXPECT_EQ(kept.read(c.key, c.bytes.size() - 3, 50), c.bytes.substr(c.bytes.size() - 3));
    EXPECT_EQ(kept.read(c.key, c.bytes.size() + 1, 50), "");
  }
}

TEST_F(KeptBodiesTest, KeepingAgainOrForgettingLetsTheOldBodyGo) {
  KeptBodies kept(1000, folder.string());
  ASSERT_TRUE(kept.keep("a", pattern(700)));
  ASSERT_TRUE(kept.keep("a", pattern(800)));  // the 700 bytes are given back first, so this fits
  EXPECT_EQ(kept.in_memory(), 800u);
  EXPECT_EQ(kept.read("a", 0, 1000), pattern(800));
  ASSERT_TRUE(kept.keep("a", ""));  // an empty body is a body
  EXPECT_EQ(kept.size("a"), 0u);
  kept.forget("a");
  kept.forget("never kept");
  EXPECT_EQ(kept.in_memory(), 0u);
  EXPECT_EQ(kept.size("a"), std::nullopt);
  EXPECT_EQ(kept.read("a", 0, 10), std::nullopt);
  char name[] = "/tmp/ostrelan-kept-none-XXXXXX";
  int fd = mkstemp(name);
  EXPECT_EQ(kept.write_to("a", fd), std::nullopt);
  close(fd);
  unlink(name);
}

TEST_F(KeptBodiesTest, SharedBytesAreKeptAsTheyAreOutsideTheBudgetAndLetGoWithTheKey) {
  KeptBodies kept(1000, folder.string());
  ASSERT_TRUE(kept.keep("a", pattern(600)));
  auto shared = std::make_shared<const std::string>(pattern(5000));  // past the budget
  kept.keep_shared("a", shared);                                     // in place of the counted copy
  EXPECT_EQ(kept.in_memory(), 0u);
  EXPECT_EQ(kept.size("a"), 5000u);
  EXPECT_EQ(kept.read("a", 4990, 100), pattern(5000).substr(4990));
  EXPECT_EQ(written_out(kept, "a"), pattern(5000));
  EXPECT_GT(shared.use_count(), 1);           // held, not copied
  ASSERT_TRUE(kept.keep("b", pattern(900)));  // the shared bytes leave the whole budget free
  kept.keep_shared("b", shared);              // and a counted copy they replace gives its share back
  EXPECT_EQ(kept.in_memory(), 0u);
  kept.forget("a");
  ASSERT_TRUE(kept.keep("b", pattern(10)));
  EXPECT_EQ(shared.use_count(), 1);
  EXPECT_EQ(kept.in_memory(), 10u);
}

TEST_F(KeptBodiesTest, ABodyThatFitsNowhereIsNotKept) {
  KeptBodies kept(10, (folder / "missing").string());
  EXPECT_TRUE(kept.keep("small", "0123456789"));
  EXPECT_FALSE(kept.keep("large", pattern(100)));
  EXPECT_EQ(kept.size("large"), std::nullopt);
  EXPECT_EQ(kept.in_memory(), 10u);
}

}  // namespace
}  // namespace ostrelan
