#include "os/hotkeys.h"

#include <windows.h>

#include <array>
#include <bitset>
#include <future>
#include <optional>
#include <thread>
#include <utility>

#include "os/windows/system_error.h"

namespace corvani::os {
namespace {

// In the order of `MediaKey`. Windows has no key code for fast forward and rewind: keyboards send
// those only as commands to the window in front.
constexpr std::array<std::optional<UINT>, 5> kKeyCodes{
    VK_MEDIA_PLAY_PAUSE, VK_MEDIA_NEXT_TRACK, VK_MEDIA_PREV_TRACK, std::nullopt, std::nullopt};

// The number of a claimed key, as the system hands it back with each press.
int hotkey_id(MediaKey key) { return static_cast<int>(std::to_underlying(key)); }

// A claim or a release, carried out by the listener.
struct Request {
  MediaKey key;
  bool claim;
  std::promise<std::expected<void, std::string>> outcome;
};

constexpr UINT kRequestMessage = WM_APP;

// The system hands a hot key to the thread that registered it, as a message in its queue, so one
// thread of our own registers, releases and listens.
class WindowsHotkeys : public Hotkeys {
 public:
  explicit WindowsHotkeys(OnPress on_press) : on_press_(std::move(on_press)) {}

  ~WindowsHotkeys() override {
    if (listener_.joinable()) {
      PostThreadMessageW(listener_id_, WM_QUIT, 0, 0);
      listener_.join();
    }
  }

  std::expected<void, std::string> claim(MediaKey key) override {
    if (!kKeyCodes[std::to_underlying(key)]) {
      return std::unexpected("the keyboard has no such key");
    }
    return ask({.key = key, .claim = true});
  }

  void release(MediaKey key) override {
    if (listener_.joinable()) {
      std::ignore = ask({.key = key, .claim = false});
    }
  }

 private:
  std::expected<void, std::string> ask(Request request) {
    if (!listener_.joinable()) {
      start_listener();
    }
    auto outcome = request.outcome.get_future();
    if (!PostThreadMessageW(listener_id_, kRequestMessage, 0, reinterpret_cast<LPARAM>(&request))) {
      return std::unexpected(last_error().message());
    }
    return outcome.get();
  }

  void start_listener() {
    std::promise<DWORD> started;
    auto id = started.get_future();
    listener_ = std::thread([this, &started] { listen(started); });
    listener_id_ = id.get();
  }

  void listen(std::promise<DWORD>& started) {
    MSG message;
    // A thread has a queue, and can be posted to, once it has asked for a message.
    PeekMessageW(&message, nullptr, WM_USER, WM_USER, PM_NOREMOVE);
    started.set_value(GetCurrentThreadId());
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
      if (message.message == kRequestMessage) {
        auto& request = *reinterpret_cast<Request*>(message.lParam);
        request.outcome.set_value(request.claim ? register_key(request.key)
                                                : unregister_key(request.key));
      } else if (message.message == WM_HOTKEY && message.wParam < kKeyCodes.size()) {
        on_press_(static_cast<MediaKey>(message.wParam));
      }
    }
    for (std::size_t key = 0; key < kKeyCodes.size(); ++key) {
      std::ignore = unregister_key(static_cast<MediaKey>(key));
    }
  }

  // On the listener's thread, as is everything below.
  std::expected<void, std::string> register_key(MediaKey key) {
    const std::size_t index = std::to_underlying(key);
    // The system would take a second claim of ours for another program's.
    if (claimed_[index]) {
      return {};
    }
    // MOD_NOREPEAT: a key held down is one press.
    if (!RegisterHotKey(nullptr, hotkey_id(key), MOD_NOREPEAT, *kKeyCodes[index])) {
      const std::error_code error = last_error();
      if (error.value() == ERROR_HOTKEY_ALREADY_REGISTERED) {
        return std::unexpected("another program holds the key");
      }
      return std::unexpected(error.message());
    }
    claimed_[index] = true;
    return {};
  }

  std::expected<void, std::string> unregister_key(MediaKey key) {
    const std::size_t index = std::to_underlying(key);
    if (claimed_[index]) {
      UnregisterHotKey(nullptr, hotkey_id(key));
      claimed_[index] = false;
    }
    return {};
  }

  OnPress on_press_;
  std::bitset<kKeyCodes.size()> claimed_;
  std::thread listener_;
  DWORD listener_id_ = 0;
};

}  // namespace

std::unique_ptr<Hotkeys> make_hotkeys(Hotkeys::OnPress on_press) {
  return std::make_unique<WindowsHotkeys>(std::move(on_press));
}

}  // namespace corvani::os
