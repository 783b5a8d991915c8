// Brotli decoding of stored values: round trips of any size, and the size bound.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "assets/brotli_decode.h"
#include "test_map.h"

namespace ostrelan::assets {
namespace {

// Views the string's bytes as unsigned without copying; the span is only valid while s lives.
std::span<const unsigned char> bytes_of(const std::string& s) {
  return {reinterpret_cast<const unsigned char*>(s.data()), s.size()};
}

TEST(BrotliDecode, RoundTripsTextAndNoise) {
  // A fixed seed of 7 gives the same data on each run. The sizes straddle 4096 and include 0 for
  // an empty round trip.
  std::mt19937 random(7);
  for (size_t size : {0u, 1u, 4095u, 4096u, 4097u, 100000u, 300000u}) {
    std::string text, noise;
    for (size_t i = 0; i < size; ++i) {
      // Nine symbols make text that compresses; noise may hold any byte.
      text += "abcdefgh\n"[random() % 9];
      noise += static_cast<char>(random() % 256);
    }
    for (const std::string& raw : {text, noise}) {
      const std::string packed = testing::brotli_compress(raw);
      const auto decoded = brotli_decode(bytes_of(packed));
      ASSERT_TRUE(decoded.has_value()) << size;
      EXPECT_EQ(*decoded, raw);
    }
  }
}

TEST(BrotliDecode, OutputAboveTheBoundIsRefused) {
  const std::string raw(10000, 'z');
  const std::string packed = testing::brotli_compress(raw);
  // The bound is inclusive: 10000 bytes pass at 10000 and fail at 9999. value_or turns a failure
  // into an unequal string.
  EXPECT_EQ(brotli_decode(bytes_of(packed), 10000).value_or("failed"), raw);  // exactly at the bound
  EXPECT_FALSE(brotli_decode(bytes_of(packed), 9999).has_value());
  EXPECT_FALSE(brotli_decode(bytes_of(packed), 0).has_value());
}

// An empty span is not a valid stream, so it is refused rather than decoded to an empty string.
TEST(BrotliDecode, EmptyInputIsNotAStream) { EXPECT_FALSE(brotli_decode({}).has_value()); }

}  // namespace
}  // namespace ostrelan::assets
