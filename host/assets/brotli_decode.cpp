#include "assets/brotli_decode.h"

#include <brotli/decode.h>

#include <algorithm>
#include <memory>

namespace ostrelan::assets {

std::optional<std::string> brotli_decode(std::span<const unsigned char> compressed, std::size_t max_size) {
  std::unique_ptr<BrotliDecoderState, decltype(&BrotliDecoderDestroyInstance)> state(
      BrotliDecoderCreateInstance(nullptr, nullptr, nullptr), &BrotliDecoderDestroyInstance);
  if (!state) return std::nullopt;

  // Decoding straight into the result (rather than through a small chunk) lets the decoder
  // skip its own ring-buffer copies: several times faster for the script.
  std::string out(std::min(max_size, std::max<std::size_t>(compressed.size() * 4, 4096)), '\0');
  const uint8_t* next_in = compressed.data();
  size_t available_in = compressed.size();
  size_t written = 0;
  for (;;) {
    uint8_t* next_out = reinterpret_cast<uint8_t*>(out.data()) + written;
    size_t available_out = out.size() - written;
    const BrotliDecoderResult result =
        BrotliDecoderDecompressStream(state.get(), &available_in, &next_in, &available_out, &next_out, nullptr);
    written = out.size() - available_out;
    switch (result) {
      case BROTLI_DECODER_RESULT_SUCCESS:
        // Bytes after the end of the stream mean the value is not one clean stream.
        if (available_in != 0) return std::nullopt;
        out.resize(written);
        return out;
      case BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT:
        if (out.size() >= max_size) return std::nullopt;
        out.resize(std::min(max_size, out.size() * 2));
        continue;
      case BROTLI_DECODER_RESULT_NEEDS_MORE_INPUT:  // the whole input is there: it is truncated
      case BROTLI_DECODER_RESULT_ERROR:
      default:
        return std::nullopt;
    }
  }
}

}  // namespace ostrelan::assets
