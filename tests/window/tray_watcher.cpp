// A desktop's tray as its panel offers it over the session bus: the watcher with which tray icons
// register, and that says a panel shows them. Programs then put their icon and its menu on the bus
// instead of in an X11 tray.
//
// Prints "ready" once it holds the watcher's name, then "item SERVICE" for each icon that
// registers. Ends when its input closes, on SIGTERM, or after two minutes at the most.

#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <poll.h>
#include <systemd/sd-bus.h>
#include <unistd.h>

namespace {

constexpr const char* kName = "org.kde.StatusNotifierWatcher";
constexpr const char* kObject = "/StatusNotifierWatcher";
constexpr auto kLongest = std::chrono::minutes(2);

volatile std::sig_atomic_t stopping = 0;

std::vector<std::string> items;

int register_item(sd_bus_message* call, void* /*data*/, sd_bus_error* /*error*/) {
  const char* service = nullptr;
  if (const int r = sd_bus_message_read(call, "s", &service); r < 0) {
    return r;
  }
  // An icon names its service, or only its object path on the caller's own connection.
  std::string item = service;
  if (item.starts_with('/')) {
    item = std::string(sd_bus_message_get_sender(call)) + item;
  }
  items.push_back(item);
  std::printf("item %s\n", item.c_str());
  std::fflush(stdout);
  sd_bus_emit_signal(sd_bus_message_get_bus(call), kObject, kName, "StatusNotifierItemRegistered",
                     "s", item.c_str());
  return sd_bus_reply_method_return(call, "");
}

int register_host(sd_bus_message* call, void* /*data*/, sd_bus_error* /*error*/) {
  return sd_bus_reply_method_return(call, "");
}

int registered_items(sd_bus* /*bus*/, const char* /*path*/, const char* /*interface*/,
                     const char* /*property*/, sd_bus_message* reply, void* /*data*/,
                     sd_bus_error* /*error*/) {
  int r = sd_bus_message_open_container(reply, 'a', "s");
  for (const auto& item : items) {
    if (r >= 0) {
      r = sd_bus_message_append(reply, "s", item.c_str());
    }
  }
  return r < 0 ? r : sd_bus_message_close_container(reply);
}

int host_registered(sd_bus* /*bus*/, const char* /*path*/, const char* /*interface*/,
                    const char* /*property*/, sd_bus_message* reply, void* /*data*/,
                    sd_bus_error* /*error*/) {
  return sd_bus_message_append(reply, "b", 1);
}

int protocol_version(sd_bus* /*bus*/, const char* /*path*/, const char* /*interface*/,
                     const char* /*property*/, sd_bus_message* reply, void* /*data*/,
                     sd_bus_error* /*error*/) {
  return sd_bus_message_append(reply, "i", 0);
}

constexpr sd_bus_vtable kWatcher[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("RegisterStatusNotifierItem", "s", "", register_item, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("RegisterStatusNotifierHost", "s", "", register_host, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_PROPERTY("RegisteredStatusNotifierItems", "as", registered_items, 0,
                    SD_BUS_VTABLE_PROPERTY_EMITS_CHANGE),
    SD_BUS_PROPERTY("IsStatusNotifierHostRegistered", "b", host_registered, 0,
                    SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("ProtocolVersion", "i", protocol_version, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_SIGNAL("StatusNotifierItemRegistered", "s", 0),
    SD_BUS_SIGNAL("StatusNotifierItemUnregistered", "s", 0),
    SD_BUS_SIGNAL("StatusNotifierHostRegistered", "", 0),
    SD_BUS_SIGNAL("StatusNotifierHostUnregistered", "", 0),
    SD_BUS_VTABLE_END,
};

int fail(const char* what, int r) {
  std::fprintf(stderr, "%s: %s\n", what, std::strerror(-r));
  return 1;
}

}  // namespace

int main() {
  std::signal(SIGTERM, [](int) { stopping = 1; });
  sd_bus* bus = nullptr;
  if (const int r = sd_bus_open_user(&bus); r < 0) {
    return fail("no session bus", r);
  }
  if (const int r = sd_bus_add_object_vtable(bus, nullptr, kObject, kName, kWatcher, nullptr);
      r < 0) {
    return fail("the watcher could not be put on the bus", r);
  }
  if (const int r = sd_bus_request_name(bus, kName, 0); r < 0) {
    return fail("the watcher's name could not be had", r);
  }
  std::printf("ready\n");
  std::fflush(stdout);

  const auto until = std::chrono::steady_clock::now() + kLongest;
  while (stopping == 0 && std::chrono::steady_clock::now() < until) {
    int r = 0;
    while ((r = sd_bus_process(bus, nullptr)) > 0) {
    }
    if (r < 0) {
      return fail("the bus failed", r);
    }
    std::array<pollfd, 2> waits{
        {{sd_bus_get_fd(bus), static_cast<short>(sd_bus_get_events(bus)), 0},
         {STDIN_FILENO, POLLIN, 0}}};
    if (poll(waits.data(), waits.size(), 200) < 0) {
      continue;  // A signal: the loop's condition tells.
    }
    if ((waits[1].revents & (POLLIN | POLLHUP)) != 0) {
      std::array<char, 64> input{};
      if (read(STDIN_FILENO, input.data(), input.size()) <= 0) {
        break;
      }
    }
  }
  sd_bus_flush_close_unref(bus);
  return 0;
}
