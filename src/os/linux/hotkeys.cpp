/*
 * Claims media keys by grabbing their key codes on the root window of an X11 display. The first
 * `claim` to get that far opens the connection and starts a listener thread, which then waits for
 * events while the caller's thread sends grabs and ungrabs over the same connection. Both threads
 * use the map of claimed codes: `claim` and `release` change it, and the listener looks each press
 * up in it.
 */
#include "os/hotkeys.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <thread>
#include <utility>
#include <vector>

#include <X11/XF86keysym.h>
#include <sys/socket.h>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include "base/guarded.h"

namespace corvani::os {
namespace {

// In the order of `MediaKey`.
constexpr std::array<xcb_keysym_t, 5> kKeysyms{XF86XK_AudioPlay, XF86XK_AudioNext, XF86XK_AudioPrev,
                                               XF86XK_AudioForward, XF86XK_AudioRewind};

// To X11, Caps Lock and Num Lock are modifiers, so a key is grabbed in each state of the two.
constexpr std::array<std::uint16_t, 4> kLockStates{0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2,
                                                   XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2};

// For the replies, events and errors that xcb allocates and leaves to its caller to free; null
// makes an empty owner.
template <class T>
std::unique_ptr<T, decltype(&std::free)> owned(T* from_xcb) {
  return {from_xcb, std::free};
}

class X11Hotkeys : public Hotkeys {
 public:
  explicit X11Hotkeys(OnPress on_press) : on_press_(std::move(on_press)) {}

  ~X11Hotkeys() override {
    if (connection_) {
      // Ends the listener's wait for an event.
      shutdown(xcb_get_file_descriptor(connection_), SHUT_RDWR);
      // The listener uses the connection, so it has to end before the connection is freed.
      listener_.join();
      xcb_disconnect(connection_);
    }
  }

  std::expected<void, std::string> claim(MediaKey key) override {
    // There the grab would see a key only while a window of an X11 program has the focus, and the
    // desktop hands the keys to its media controls instead.
    if (const char* wayland = std::getenv("WAYLAND_DISPLAY"); wayland && *wayland) {
      return std::unexpected("a Wayland desktop gives X11 programs no keys of their own");
    }
    if (!connection_ && !connect()) {
      return std::unexpected("there is no X11 display");
    }
    const auto codes = key_codes_of(key);
    if (codes.empty()) {
      return std::unexpected("the keyboard has no such key");
    }
    for (const xcb_keycode_t code : codes) {
      // Recorded before the grab, so that the listener already knows the code if a press follows
      // at once.
      claimed_.with([&](auto& claimed) { claimed[code] = key; });
      if (!grab(code)) {
        // Takes back this code, which may be grabbed in some lock states, and the codes of the
        // same key grabbed before it.
        release(key);
        return std::unexpected("another program holds the key");
      }
    }
    return {};
  }

  void release(MediaKey key) override {
    for (const auto& [code, claimed_key] : claimed_.get()) {
      if (claimed_key == key) {
        // XCB_MOD_MASK_ANY ends the grabs for all the lock states in one request.
        succeeded(xcb_ungrab_key_checked(connection_, code, root_, XCB_MOD_MASK_ANY));
        claimed_.with([&](auto& claimed) { claimed.erase(code); });
      }
    }
  }

 private:
  bool connect() {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection) != 0) {
      // `xcb_connect` gives an object even when it fails, and that has to be freed too.
      xcb_disconnect(connection);
      return false;
    }
    connection_ = connection;
    root_ = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    // Started once `connection_` is set, as the thread uses it straight away.
    listener_ = std::thread([this] { listen(); });
    return true;
  }

  std::vector<xcb_keycode_t> key_codes_of(MediaKey key) const {
    const std::unique_ptr<xcb_key_symbols_t, decltype(&xcb_key_symbols_free)> symbols(
        xcb_key_symbols_alloc(connection_), xcb_key_symbols_free);
    const auto found =
        owned(xcb_key_symbols_get_keycode(symbols.get(), kKeysyms[std::to_underlying(key)]));
    std::vector<xcb_keycode_t> codes;
    // One keysym may sit on several key codes; the list ends with XCB_NO_SYMBOL.
    for (const xcb_keycode_t* code = found.get(); code && *code != XCB_NO_SYMBOL; ++code) {
      codes.push_back(*code);
    }
    return codes;
  }

  bool grab(xcb_keycode_t code) const {
    return std::ranges::all_of(kLockStates, [&](std::uint16_t locks) {
      return succeeded(xcb_grab_key_checked(connection_, 0, root_, locks, code, XCB_GRAB_MODE_ASYNC,
                                            XCB_GRAB_MODE_ASYNC));
    });
  }

  bool succeeded(xcb_void_cookie_t request) const {
    // Waits for the server's answer, which is null on success and otherwise an error to free.
    return !owned(xcb_request_check(connection_, request));
  }

  void listen() const {
    xcb_key_release_event_t last_release{};
    // Null means that the connection is broken, which is how the destructor's shutdown ends this
    // loop.
    while (const auto event = owned(xcb_wait_for_event(connection_))) {
      // Presses and releases share one layout; the fields are read only once the type is known to
      // be one of them.
      const auto& key = *reinterpret_cast<const xcb_key_press_event_t*>(event.get());
      if (event->response_type == XCB_KEY_RELEASE) {
        // A release of code 172 at time 5000 and a press of 172 at 5000 are one key held down; a
        // press at 5040 is a new one.
        last_release = key;
      } else if (event->response_type == XCB_KEY_PRESS) {
        // Auto-repeat arrives as a release and a press with the same time.
        const bool repeated = key.detail == last_release.detail && key.time == last_release.time;
        if (const auto claimed = claimed_.get(); !repeated && claimed.contains(key.detail)) {
          on_press_(claimed.at(key.detail));
        }
      }
    }
  }

  OnPress on_press_;
  xcb_connection_t* connection_ = nullptr;
  xcb_window_t root_ = XCB_NONE;
  // Keyed by code, as that is what an event carries; several codes may stand for one key.
  Guarded<std::map<xcb_keycode_t, MediaKey>> claimed_;
  std::thread listener_;
};

}  // namespace

std::unique_ptr<Hotkeys> make_hotkeys(Hotkeys::OnPress on_press) {
  return std::make_unique<X11Hotkeys>(std::move(on_press));
}

}  // namespace corvani::os
