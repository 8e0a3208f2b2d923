#pragma once

#include <memory>

#include "shell/backend.h"

namespace corvani::shell::qt {

// The desktop of Qt, with its web engine. Make it first thing in `main`, from `main`'s own
// arguments, which it may change and must outlive.
std::unique_ptr<Backend> make_backend(int& argc, char** argv);

}  // namespace corvani::shell::qt
