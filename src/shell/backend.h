#pragma once

#include <expected>
#include <functional>
#include <string>

#include "base/files.h"
#include "shell/call.h"
#include "shell/configuration.h"
#include "shell/shell.h"

namespace corvani::shell {

// All are called on the main thread, `setup` before any other and none after `run` has returned.
struct Hooks {
  // The window exists, at its remembered size and place. To give up, call `Shell::exit`: no other
  // hook is called after that.
  std::function<void(Shell&)> setup;

  std::function<void(const WindowEvent&)> on_window_event;

  // False for a name that it does not know; the shell then fails the call itself.
  std::function<bool(Call)> on_call;

  std::function<void()> on_second_instance;
};

// A toolkit that can be the shell. `main` picks one, and it outlives everything else.
class Backend {
 public:
  virtual ~Backend() = default;

  // False when a copy of the program that keeps its files in `folder` already runs; that copy has
  // then been told of this start.
  virtual bool claim_single_instance(const Path& folder) = 0;

  // Opens the window and runs the event loop. Gives the exit code, or why it could not start.
  virtual std::expected<int, std::string> run(Configuration configuration, Hooks hooks) = 0;
};

}  // namespace corvani::shell
