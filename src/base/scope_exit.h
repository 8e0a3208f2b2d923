#pragma once

#include <utility>

namespace corvani {

// Calls a function when the scope ends, also when a cancelled task unwinds through it.
template <class Function>
class ScopeExit {
 public:
  explicit ScopeExit(Function function) : function_(std::move(function)) {}
  ScopeExit(const ScopeExit&) = delete;
  ScopeExit& operator=(const ScopeExit&) = delete;
  ~ScopeExit() {
    if (!dismissed_) {
      function_();
    }
  }

  // For a function that undoes work which has now succeeded.
  void dismiss() { dismissed_ = true; }

 private:
  Function function_;
  bool dismissed_ = false;
};

}  // namespace corvani
