// The reference vectors in encodings.json: every entry's bytes, decoded under its label, must
// give exactly its text and name the encoding it reports.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "http/encoding/body_decoder.h"
#include "test_text.h"

namespace {

using ostrelan::encoding::decode;

std::string from_hex(const std::string& hex) {
  std::string bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  }
  return bytes;
}

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

TEST(EncodingVectors, EveryEntryDecodesToItsText) {
  std::ifstream file(ENCODING_VECTORS);
  ASSERT_TRUE(file) << "cannot open " << ENCODING_VECTORS;
  const auto vectors = nlohmann::json::parse(file);
  ASSERT_TRUE(vectors.is_array());
  ASSERT_FALSE(vectors.empty());
  for (std::size_t i = 0; i < vectors.size(); ++i) {
    const auto& v = vectors[i];
    const std::string label = v.at("label");
    const std::string hex = v.at("bytes_hex");
    SCOPED_TRACE("entry " + std::to_string(i) + ": label \"" + label + "\", bytes " + hex);
    const auto decoded = decode(from_hex(hex), label);
    // The vectors name encodings in lower case, as TextDecoder.encoding does.
    EXPECT_EQ(lower(decoded.encoding), v.at("encoding").get<std::string>());
    EXPECT_EQ(escaped(decoded.text), escaped(v.at("text").get<std::string>()));
  }
}

}  // namespace
