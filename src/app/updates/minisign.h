#pragma once

#include <array>
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

#include <sodium.h>

// Release signatures in minisign's file format: an Ed25519 signature over the BLAKE2b-512 hash of
// the file ("ED"), and a second one over that signature and the trusted comment, so the comment
// cannot be changed either. The older form that signs the file itself ("Ed") is refused.
namespace corvani::app {

using KeyId = std::array<std::uint8_t, 8>;
using FileHash = std::array<std::uint8_t, crypto_generichash_blake2b_BYTES_MAX>;

struct PublicKey {
  KeyId id{};
  std::array<std::uint8_t, crypto_sign_PUBLICKEYBYTES> key{};
  bool operator==(const PublicKey&) const = default;
};

struct Signature {
  KeyId key_id{};
  std::array<std::uint8_t, crypto_sign_BYTES> file_signature{};
  std::string trusted_comment;
  std::array<std::uint8_t, crypto_sign_BYTES> comment_signature{};
  bool operator==(const Signature&) const = default;
};

// Both read the file as base64, the form in which the settings and the feed carry it.
std::expected<PublicKey, std::string> read_public_key(std::string_view file_base64);
std::expected<Signature, std::string> read_signature(std::string_view file_base64);

// Hashes a file piece by piece, as it arrives.
class FileHasher {
 public:
  FileHasher();
  void add(std::string_view bytes);
  FileHash finish();

 private:
  crypto_generichash_blake2b_state state_{};
};

// Checks both signatures. What the trusted comment says is the caller's to judge.
std::expected<void, std::string> verify(const PublicKey& key, const Signature& signature,
                                        const FileHash& file_hash);

}  // namespace corvani::app
