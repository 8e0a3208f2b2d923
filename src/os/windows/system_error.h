#pragma once

#include <windows.h>

#include <system_error>

namespace corvani::os {

// The reason that the last failed call of this thread left.
std::error_code last_error();

// The reason within a failed HRESULT, as the system's error when it carries one.
std::error_code error_of(HRESULT result);

}  // namespace corvani::os
