#include "assets/brotli_decode.h"

#include <brotli/decode.h>

#include <memory>

namespace ostrelan::assets {

std::optional<std::string> brotli_decode(std::span<const unsigned char> compressed, std::size_t max_size) {
  std::unique_ptr<BrotliDecoderState, decltype(&BrotliDecoderDestroyInstance)> state(
      BrotliDecoderCreateInstance(nullptr, nullptr, nullptr), &BrotliDecoderDestroyInstance);
  if (!state) return std::nullopt;

  std::string out;
  const uint8_t* next_in = compressed.data();
  size_t available_in = compressed.size();
  uint8_t chunk[16384];
  for (;;) {
    uint8_t* next_out = chunk;
    size_t available_out = sizeof chunk;
    const BrotliDecoderResult result =
        BrotliDecoderDecompressStream(state.get(), &available_in, &next_in, &available_out, &next_out, nullptr);
    out.append(reinterpret_cast<const char*>(chunk), sizeof chunk - available_out);
    if (out.size() > max_size) return std::nullopt;
    switch (result) {
      case BROTLI_DECODER_RESULT_SUCCESS:
        // Bytes after the end of the stream mean the value is not one clean stream.
        if (available_in != 0) return std::nullopt;
        return out;
      case BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT:
        continue;
      case BROTLI_DECODER_RESULT_NEEDS_MORE_INPUT:  // the whole input is there: it is truncated
      case BROTLI_DECODER_RESULT_ERROR:
      default:
        return std::nullopt;
    }
  }
}

}  // namespace ostrelan::assets
