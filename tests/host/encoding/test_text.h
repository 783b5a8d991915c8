// Shows decoded text with every non-ASCII code point as \uXXXX, and input bytes as hex, so a
// failing case prints what differs. (Test literals are UTF-8: "\u20AC" is the euro sign's bytes.)
#pragma once
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

inline std::string escaped(const std::string& text) {
  return nlohmann::json(text).dump(-1, ' ', true, nlohmann::json::error_handler_t::replace);
}

inline std::string hex(const std::string& bytes) {
  std::string out;
  char buffer[4];
  for (const char c : bytes) {
    std::snprintf(buffer, sizeof buffer, "%02X ", static_cast<unsigned char>(c));
    out += buffer;
  }
  return out;
}
