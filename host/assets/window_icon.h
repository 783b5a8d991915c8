// The windows' icon, packaged in the program: 32 x 32 pixels, 8-bit RGBA, not premultiplied,
// rows top to bottom without padding.
#pragma once
#include <cstddef>

namespace ostrelan::assets {

inline constexpr int kWindowIconWidth = 32;
inline constexpr int kWindowIconHeight = 32;
inline constexpr std::size_t kWindowIconBytes = kWindowIconWidth * kWindowIconHeight * 4;

// kWindowIconBytes bytes.
const unsigned char* window_icon_rgba();

}  // namespace ostrelan::assets
