#pragma once

#include <string>
#include <string_view>

namespace corvani::shell {

// What every embedded page may load: its own files only, pictures also from blob and data
// addresses (pictures of the unit and of the web reach the page as bytes), inline styles, and no
// script but the files that come with it. The shell's own scripts and its command channel are
// outside the page's reach and need no entry.
std::string_view page_security_policy();

// The policy of one page, whose own inline scripts may run by their hashes ("'sha256-…'",
// separated by blanks).
std::string policy_with_script_hashes(std::string_view policy, std::string_view script_hashes);

// The page with the policy as the first element of its head, so that it governs everything that
// the page loads.
std::string with_security_policy(std::string_view html, std::string_view policy);

}  // namespace corvani::shell
