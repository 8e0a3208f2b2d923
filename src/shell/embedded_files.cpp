/*
 * Finds a file by a linear search over the paths and decompresses its Brotli data afresh on each
 * call; an unknown path and failed decompression both give nothing.
 */
#include "shell/embedded_files.h"

#include <algorithm>
#include <cstdint>

#include <brotli/decode.h>

namespace corvani::shell {

std::optional<std::string> read_embedded_file(EmbeddedFiles files, std::string_view path) {
  const auto file = std::ranges::find(files, path, &EmbeddedFile::path);
  if (file == files.end()) {
    return std::nullopt;
  }
  // The one-shot decoder needs its whole output buffer up front, so a recorded size below the real
  // one makes it fail.
  std::string content(file->size, '\0');
  std::size_t size = content.size();
  const auto result = BrotliDecoderDecompress(
      file->brotli.size(), reinterpret_cast<const std::uint8_t*>(file->brotli.data()), &size,
      reinterpret_cast<std::uint8_t*>(content.data()));
  if (result != BROTLI_DECODER_RESULT_SUCCESS) {
    return std::nullopt;
  }
  return content;
}

}  // namespace corvani::shell
