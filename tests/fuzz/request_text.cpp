// What a person types goes into requests to the unit: search words, names, paths. Whatever it is,
// an encoded text holds no command word of a B-series unit and decodes to what was typed, and a
// path that passes a check stays on the card or the drive.
#include <string>

#include "base/text.h"
#include "base/utf8.h"
#include "fuzz/fuzz.h"
#include "helix/entities.h"
#include "helix/query_text.h"
#include "helix/unit_paths.h"
#include "helix/unit_text.h"

namespace corvani::fuzz {
namespace {

using namespace corvani::helix;

// Gives -1 for anything but a capital hex digit, so "%2f" is refused where "%2F" is read.
int hex_value(char c) {
  if (c >= '0' && c <= '9') {
    return c - '0';
  }
  if (c >= 'A' && c <= 'F') {
    return c - 'A' + 10;
  }
  return -1;
}

// Undoes percent-encoding as the unit does; none when an escape is not two capital hex digits.
std::optional<std::string> percent_decode(std::string_view text) {
  std::string decoded;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      decoded += text[i];
      continue;
    }
    // Both digits must be there: "%4" has size 2 and stops here at i = 0, while "%41" has size 3
    // and goes on.
    if (i + 2 >= text.size()) {
      return std::nullopt;
    }
    const int high = hex_value(text[i + 1]);
    const int low = hex_value(text[i + 2]);
    if (high < 0 || low < 0) {
      return std::nullopt;
    }
    // "%2F" gives 2 * 16 + 15 = 47, the slash.
    decoded += static_cast<char>(high * 16 + low);
    // Skips the two digits; the loop's own step then passes the last of the three characters.
    i += 2;
  }
  return decoded;
}

// Finds a word anywhere in the text, even inside a longer one, and in the exact case of the list.
bool holds_command_word(std::string_view text) {
  return std::ranges::any_of(kQueryCommandWords,
                             [&](std::string_view word) { return text.contains(word); });
}

// Bytes above 127 fail too, unless they are in `kept`.
bool only_characters(std::string_view text, std::string_view kept) {
  return std::ranges::all_of(text, [&](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           kept.contains(c);
  });
}

void check_encoders(std::string_view input) {
  const std::string query = encode_query_text(input);
  require(only_characters(query, "-_.~%"), "a query value holds only unreserved characters");
  require(!holds_command_word(query), "a query value holds no command word");
  // A broken escape decodes to none, which equals no input, so this also proves that each "%" has
  // its two digits.
  require(percent_decode(query) == input, "a query value decodes to the text");

  const std::string broken = break_command_words(input);
  require(!holds_command_word(broken), "a text with its words broken holds no command word");
  // An escape puts three characters in the place of one, so each adds two: three broken words make
  // the text six longer. A shorter text or an odd difference means that something else changed.
  require(broken.size() >= input.size() && (broken.size() - input.size()) % 2 == 0,
          "breaking a word escapes one letter of it and changes nothing else");

  const std::string path = encode_path(input);
  require(!holds_command_word(path), "an encoded path holds no command word");
  // A slash escaped as "%2F" would lower the count and join two pieces into one.
  require(std::ranges::count(path, '/') == std::ranges::count(input, '/'),
          "an encoded path keeps its pieces");

  const std::string helix_query = percent_encode(input);
  // "&", "=", "#", "+", spaces and line breaks are not in this set, so they may appear only as
  // escapes.
  require(only_characters(helix_query, "!$'()*,-./:;@_~%"),
          "a Helix query value holds nothing that ends it or the request line");
  require(percent_decode(helix_query) == input, "a Helix query value decodes to the text");
}

void check_paths(std::string_view input) {
  // Both checks get the same input, each paired with the roots that it may accept.
  for (const auto& [checked, roots] :
       {std::pair{check_card_path(input), std::vector<std::string_view>{"/sdcard"}},
        std::pair{check_usb_path(input), std::vector<std::string_view>{"/usba", "/usbc"}}}) {
    if (!checked) {
      continue;
    }
    require(std::ranges::any_of(roots,
                                [&](std::string_view root) {
                                  // The added slash keeps "/sdcardx" from passing as a path below
                                  // "/sdcard".
                                  return *checked == root ||
                                         checked->starts_with(std::string(root) + "/");
                                }),
            "a checked path stands below its root");
    // Whole pieces are compared, so a name such as "a..b" is still allowed.
    require(std::ranges::none_of(split(*checked, '/'),
                                 [](std::string_view piece) { return piece == ".."; }),
            "a checked path never steps up");
    // The length is given because the view would otherwise end before the NUL and leave it out of
    // the search.
    require(checked->find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos,
            "a checked path cannot end a request line");
    require(!checked->ends_with('/'), "a checked path has no trailing slash");
  }
}

}  // namespace

void fuzz_one(std::string_view input) {
  check_encoders(input);
  check_paths(input);

  const std::string name = sanitize_unit_text(input);
  require(trim(name) == name, "a name for the unit is trimmed");
  // Trimming is required for any bytes, but valid UTF-8 only when the input was valid to begin
  // with.
  if (is_valid_utf8(input)) {
    require(is_valid_utf8(name), "a name for the unit stays valid UTF-8");
  }
  const std::string decoded = decode_entities(input);
  if (is_valid_utf8(input)) {
    require(is_valid_utf8(decoded), "decoded entities stay valid UTF-8");
  }
}

}  // namespace corvani::fuzz
