#pragma once

#include <string>
#include <string_view>

#include <sodium.h>

namespace corvani::test {

// Bytes as the update feed and the settings carry a signature or a key.
inline std::string base64(std::string_view bytes) {
  std::string text(sodium_base64_encoded_len(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(text.data(), text.size(), reinterpret_cast<const unsigned char*>(bytes.data()),
                    bytes.size(), sodium_base64_VARIANT_ORIGINAL);
  text.pop_back();  // The terminating NUL.
  return text;
}

}  // namespace corvani::test
