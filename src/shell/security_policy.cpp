/*
 * Builds the content security policy and writes it into a page as a meta element. The base policy
 * is extended with a page's script hashes where it has some, then escaped for a double-quoted
 * attribute and inserted at the place that a search of the markup finds. The page's own text is
 * kept unchanged on both sides of that place.
 */
#include "shell/security_policy.h"

#include <algorithm>
#include <cctype>

#include <fmt/format.h>

namespace corvani::shell {
namespace {

std::string escape_attribute(std::string_view text) {
  std::string escaped;
  for (const char character : text) {
    switch (character) {
      case '&':
        escaped += "&amp;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      default:
        escaped += character;
    }
  }
  return escaped;
}

std::string lower_ascii(std::string_view text) {
  std::string lower(text);
  // Taken as unsigned char, since std::tolower is undefined for negative values, which UTF-8 bytes
  // can be. One byte gives one byte, so offsets found in the lowered copy hold in the original.
  std::ranges::transform(lower, lower.begin(),
                         [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

// Where the policy goes: just inside the head, else after the doctype, where the parser opens the
// head by itself. Before the doctype it would put the page into quirks mode.
std::size_t policy_place(std::string_view html) {
  const std::string lower = lower_ascii(html);
  for (std::size_t head = lower.find("<head"); head != std::string::npos;
       head = lower.find("<head", head + 1)) {
    // The character after the name tells a head tag from a longer name: in a header tag it is "e",
    // and the search goes on. Text that ends right after the name gives the null character, which
    // does not match either.
    const char next = head + 5 < lower.size() ? lower[head + 5] : '\0';
    if (next == '>' || next == ' ' || next == '\t' || next == '\n' || next == '\r') {
      const std::size_t end = lower.find('>', head);
      // One past the tag's end: a bare head tag at offset 0 ends at 5, so the place is 6.
      return end == std::string::npos ? html.size() : end + 1;
    }
  }
  if (lower.starts_with("<!doctype")) {
    const std::size_t end = lower.find('>');
    return end == std::string::npos ? html.size() : end + 1;
  }
  return 0;
}

}  // namespace

std::string_view page_security_policy() {
  return "default-src 'self'; img-src 'self' blob: data:; style-src 'self' 'unsafe-inline'; "
         "font-src 'self' data:; connect-src 'self' ipc:";
}

std::string policy_with_script_hashes(std::string_view policy, std::string_view script_hashes) {
  if (script_hashes.empty()) {
    return std::string(policy);
  }
  // A script-src directive replaces default-src for scripts, so 'self' has to be repeated or the
  // page's script files would be blocked.
  return fmt::format("{}; script-src 'self' {}", policy, script_hashes);
}

std::string with_security_policy(std::string_view html, std::string_view policy) {
  const std::size_t place = policy_place(html);
  return fmt::format(R"({}<meta http-equiv="Content-Security-Policy" content="{}">{})",
                     html.substr(0, place), escape_attribute(policy), html.substr(place));
}

}  // namespace corvani::shell
