#include "os/windows/system_error.h"

namespace corvani::os {

std::error_code last_error() {
  const DWORD code = GetLastError();
  // A call that fails without saying why still failed.
  return {static_cast<int>(code != ERROR_SUCCESS ? code : ERROR_GEN_FAILURE),
          std::system_category()};
}

std::error_code error_of(HRESULT result) {
  if (HRESULT_FACILITY(result) == FACILITY_WIN32) {
    return {HRESULT_CODE(result), std::system_category()};
  }
  return {static_cast<int>(result), std::system_category()};
}

}  // namespace corvani::os
