// A release's signature comes from the feed. Whatever the signature file holds, it is accepted only
// when it is the one that the release's key made, trusted comment and all: no other file, however
// near to it, passes for it.
#include <string>

#include "app/base64.h"
#include "app/updates/minisign.h"
#include "fuzz/fuzz.h"

namespace corvani::fuzz {
namespace {

using namespace corvani::app;
using test::base64;

// The key of the test releases, and what it signed: the file "corvani-setup" holding
// "installer\n", with the trusted comment of the seed signature.
constexpr std::string_view kPublicKey =
    "untrusted comment: minisign public key 600601AA4DBD5839\n"
    "RWQ5WL1NqgEGYA3A2KIFPXg9uR6Z8VeKGqb45epMpzt3HFbqpl/pw4gr\n";
constexpr std::string_view kSignedFile = "installer\n";
constexpr std::string_view kSignedComment =
    "timestamp:1767225600\tfile:corvani-setup\tversion:1.0.1";
constexpr std::string_view kGoodSignature =
    "untrusted comment: signature from minisign secret key\n"
    "RUQ5WL1NqgEGYLNEih150rl3xT8IODtrqjGjoa0ypNwBOdwqp2GdTN2Fm3x3bvyFnZH7XRNPyASUpvHmAr52dtUOSE4duD"
    "JnYQQ=\n"
    "trusted comment: timestamp:1767225600\tfile:corvani-setup\tversion:1.0.1\n"
    "GCEF5+HsVV45E+TF3uuIefNM99LkL3P3KHM6OO0JL+gMa1HM9sbVLW0XxVvxh/4rITRP1ACw4t+h5GQkb2lpAQ==\n";

FileHash hash_of(std::string_view bytes) {
  FileHasher hasher;
  hasher.add(bytes);
  return hasher.finish();
}

}  // namespace

void fuzz_one(std::string_view input) {
  static const PublicKey key = read_public_key(base64(kPublicKey)).value();
  static const FileHash signed_hash = hash_of(kSignedFile);
  // Without the release's own signature passing, no property below would say anything.
  static const bool good_passes = [] {
    const auto good = read_signature(base64(kGoodSignature));
    return good && verify(key, *good, signed_hash).has_value();
  }();
  require(good_passes, "the release's own signature passes");

  // The feed carries the file as base64; the fuzzer's bytes stand for both forms.
  for (const std::string& carried : {base64(input), std::string(input)}) {
    const auto signature = read_signature(carried);
    if (!signature) {
      continue;
    }
    if (verify(key, *signature, signed_hash)) {
      require(signature->trusted_comment == kSignedComment,
              "only the comment that was signed passes");
    }
    require(!verify(key, *signature, hash_of(input)) || input == kSignedFile,
            "a signature passes for no other file");
  }
  (void)read_public_key(base64(input));
}

}  // namespace corvani::fuzz
