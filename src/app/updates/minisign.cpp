/*
 * Reads a minisign public key and signature, hashes a download piece by piece, and checks the
 * three against each other. Both files arrive as base64 around a text whose own lines are base64
 * again, so they are decoded twice. The readers check every length before copying into fixed
 * arrays, and `verify` then works on complete values only. Each failure comes back as a text that
 * says which step refused.
 */
#include "app/updates/minisign.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "base/text.h"

namespace corvani::app {
namespace {

constexpr std::string_view kUntrustedPrefix = "untrusted comment: ";
constexpr std::string_view kTrustedPrefix = "trusted comment: ";
constexpr std::string_view kKeyAlgorithm = "Ed";
// Only the case differs. This one marks a signature made over the file's hash, which is what
// `verify` checks, so a signature line marked "Ed" is refused.
constexpr std::string_view kPrehashedAlgorithm = "ED";
constexpr std::size_t kAlgorithmBytes = 2;

std::unexpected<std::string> refusal(std::string text) { return std::unexpected(std::move(text)); }

// A function's static is initialised once, even with several threads. The readers and the hasher
// call this before their first use of libsodium.
void initialise_sodium() { [[maybe_unused]] static const int once = sodium_init(); }

std::optional<std::string> decode_base64(std::string_view text) {
  // Decoded bytes are never more than the base64 text, so its length is room enough; the string is
  // cut to the real length afterwards.
  std::string bytes(text.size(), '\0');
  std::size_t length = 0;
  // No characters to ignore and no end pointer are given, so a stray blank, a line break or
  // anything left over after the data makes the decoding fail.
  if (sodium_base642bin(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(), text.data(),
                        text.size(), nullptr, &length, nullptr,
                        sodium_base64_VARIANT_ORIGINAL) != 0) {
    return std::nullopt;
  }
  bytes.resize(length);
  return bytes;
}

// The lines of a file, without the final line break and without "\r".
std::vector<std::string_view> lines_of(std::string_view text) {
  std::vector<std::string_view> lines = split(text, '\n');
  // Only one empty last line is dropped. A second one stays, and the callers' exact line counts
  // then refuse the file.
  if (!lines.empty() && lines.back().empty()) {
    lines.pop_back();
  }
  for (auto& line : lines) {
    line = strip_trailing(line, "\r");
  }
  return lines;
}

// "algorithm, key id, then the rest", as minisign packs a key or a signature line.
template <std::size_t size>
std::optional<std::string> packed_line(std::string_view line, std::string_view algorithm) {
  auto bytes = decode_base64(line);
  // The length must match exactly. minisign's key id has 8 bytes, so a public key's line decodes
  // to 2 + 8 + 32 = 42 bytes and a signature's to 2 + 8 + 64 = 74.
  if (!bytes || bytes->size() != kAlgorithmBytes + sizeof(KeyId) + size ||
      !bytes->starts_with(algorithm)) {
    return std::nullopt;
  }
  // The algorithm has done its work and is dropped, so the result starts with the key id and the
  // rest follows at `sizeof(KeyId)`.
  return bytes->substr(kAlgorithmBytes);
}

// Copies exactly `size` bytes without looking at the length of `bytes`; the callers have to check
// it first, through `packed_line` or by hand.
template <std::size_t size>
void copy_into(std::array<std::uint8_t, size>& target, std::string_view bytes) {
  std::copy_n(bytes.begin(), size, target.begin());
}

}  // namespace

std::expected<PublicKey, std::string> read_public_key(std::string_view file_base64) {
  initialise_sodium();
  // The lines are views into this string, so it has to stay alive and unchanged until they have
  // been read.
  const std::string file = decode_base64(file_base64).value_or("");
  const auto lines = lines_of(file);
  std::optional<std::string> packed;
  if (lines.size() == 2 && lines[0].starts_with(kUntrustedPrefix)) {
    packed = packed_line<crypto_sign_PUBLICKEYBYTES>(lines[1], kKeyAlgorithm);
  }
  if (!packed) {
    return refusal("the update key is not a minisign public key");
  }
  PublicKey key;
  copy_into(key.id, *packed);
  copy_into(key.key, std::string_view(*packed).substr(sizeof(KeyId)));
  return key;
}

std::expected<Signature, std::string> read_signature(std::string_view file_base64) {
  initialise_sodium();
  const std::string file = decode_base64(file_base64).value_or("");
  const auto lines = lines_of(file);
  // The four lines are the untrusted comment, the file's signature, the trusted comment and the
  // signature over that comment.
  if (lines.size() != 4 || !lines[0].starts_with(kUntrustedPrefix) ||
      !lines[2].starts_with(kTrustedPrefix)) {
    return refusal("the release's signature is not a minisign signature");
  }
  const auto packed = packed_line<crypto_sign_BYTES>(lines[1], kPrehashedAlgorithm);
  const auto comment_signature = decode_base64(lines[3]);
  // The last line holds a bare signature of 64 bytes, without algorithm or key id, so its length
  // is checked here and not by `packed_line`.
  if (!packed || !comment_signature || comment_signature->size() != crypto_sign_BYTES) {
    return refusal("the release's signature is not a minisign signature of a hashed file");
  }
  // The prefix is cut off because the second signature does not cover it; left in, `verify` would
  // refuse every release.
  Signature signature{.trusted_comment = std::string(lines[2].substr(kTrustedPrefix.size()))};
  copy_into(signature.key_id, *packed);
  copy_into(signature.file_signature, std::string_view(*packed).substr(sizeof(KeyId)));
  copy_into(signature.comment_signature, *comment_signature);
  return signature;
}

FileHasher::FileHasher() {
  initialise_sodium();
  // No key is used. BLAKE2b mixes the length of the result into the hash, so the size given here
  // has to be the one that `finish` asks for.
  crypto_generichash_blake2b_init(&state_, nullptr, 0, FileHash().size());
}

// May be called for each piece as it arrives: the hash depends on the order of the bytes, not on
// where they were divided.
void FileHasher::add(std::string_view bytes) {
  crypto_generichash_blake2b_update(&state_, reinterpret_cast<const unsigned char*>(bytes.data()),
                                    bytes.size());
}

// Ends the calculation: a hasher serves one file, and neither `add` nor `finish` may follow.
FileHash FileHasher::finish() {
  FileHash hash{};
  crypto_generichash_blake2b_final(&state_, hash.data(), hash.size());
  return hash;
}

std::expected<void, std::string> verify(const PublicKey& key, const Signature& signature,
                                        const FileHash& file_hash) {
  // The id is a mere label and a match proves nothing; testing it first gives a clearer refusal
  // than a failed signature would.
  if (signature.key_id != key.id) {
    return refusal("the release was signed with another key");
  }
  if (crypto_sign_verify_detached(signature.file_signature.data(), file_hash.data(),
                                  file_hash.size(), key.key.data()) != 0) {
    return refusal("the download does not match its signature");
  }
  // The second signature covers the 64 bytes of the first one followed by the comment. This ties
  // the comment to this file: a genuine comment taken from another release fails here.
  std::string signed_comment(signature.file_signature.begin(), signature.file_signature.end());
  signed_comment += signature.trusted_comment;
  if (crypto_sign_verify_detached(signature.comment_signature.data(),
                                  reinterpret_cast<const unsigned char*>(signed_comment.data()),
                                  signed_comment.size(), key.key.data()) != 0) {
    return refusal("the signature's trusted comment has been changed");
  }
  return {};
}

}  // namespace corvani::app
