#include "support/lan.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <system_error>

#include <fcntl.h>
#include <fmt/format.h>
#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include "support/tasks.h"

namespace corvani::test {
namespace {

constexpr std::string_view kHostSide = "eth0";

void shell(const std::string& command) {
  if (std::system(command.c_str()) != 0) {
    throw std::runtime_error("Could not set the test network up: " + command);
  }
}

// A network namespace of its own, kept by a descriptor after the thread that made it has ended.
int new_netns() {
  int netns = -1;
  int error = 0;
  std::thread([&] {
    if (unshare(CLONE_NEWNET) != 0) {
      error = errno;
      return;
    }
    netns = open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC);
    error = netns < 0 ? errno : 0;
  }).join();
  if (netns < 0) {
    throw std::system_error(error, std::generic_category(), "a network namespace");
  }
  return netns;
}

std::string netns_path(int netns) { return fmt::format("/proc/{}/fd/{}", getpid(), netns); }

bool is_running(int any_socket, std::string_view link) {
  ifreq request{};
  link.copy(request.ifr_name, IFNAMSIZ - 1);
  return ioctl(any_socket, SIOCGIFFLAGS, &request) == 0 && (request.ifr_flags & IFF_RUNNING) != 0;
}

// Waits until each link of the calling thread's namespace is running. The kernel turns a link's
// operational state to up only some time after "ip link set up" has returned, later still when the
// machine is busy, and until then the adapter list shows it down and the link drops what it is
// given to send.
void wait_until_running(std::initializer_list<std::string_view> links) {
  // A socket asks about the links of the namespace in which it was made.
  const int any_socket = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (any_socket < 0) {
    throw std::system_error(errno, std::generic_category(), "a socket to look at the links");
  }
  const bool running = eventually([&] {
    return std::ranges::all_of(links,
                               [&](std::string_view link) { return is_running(any_socket, link); });
  });
  close(any_socket);
  if (!running) {
    throw std::runtime_error("The links of the test network did not come up.");
  }
}

}  // namespace

int connecting_sockets() {
  constexpr std::string_view kSynSent = "02";
  std::ifstream table("/proc/self/net/tcp");
  int connecting = 0;
  for (std::string line; std::getline(table, line);) {
    std::istringstream fields(line);
    std::string slot, local, remote, state;
    fields >> slot >> local >> remote >> state;
    connecting += state == kSynSent ? 1 : 0;
  }
  return connecting;
}

Lan::Host::Host(int netns) : netns_(netns) {}

Lan::Host::~Host() { close(netns_); }

void Lan::Host::run_inside(const std::function<void()>& work) const {
  std::exception_ptr failure;
  std::thread([&] {
    try {
      if (setns(netns_, CLONE_NEWNET) != 0) {
        throw std::system_error(errno, std::generic_category(), "entering a test host");
      }
      work();
    } catch (...) {
      failure = std::current_exception();
    }
  }).join();
  if (failure) {
    std::rethrow_exception(failure);
  }
}

void Lan::Host::move_to(const std::string& address) const {
  shell(
      fmt::format("nsenter --net={0} sh -c 'ip address flush dev {2} && "
                  "ip address add {1} dev {2}'",
                  netns_path(netns_), address, kHostSide));
}

Lan::Lan(const std::string& machine_address) : bridge_("lan0") {
  shell(
      fmt::format("ip link add {0} type bridge && ip address add {1} dev {0} && "
                  "ip link set {0} up",
                  bridge_, machine_address));
}

Lan::~Lan() {
  // A namespace goes away some time after its last user, and its links with it. Deleting them
  // while the hosts still hold their namespaces frees the names at once for a network made next.
  std::string command = fmt::format("ip link delete {}", bridge_);
  for (std::size_t i = 0; i < hosts_.size(); ++i) {
    command += fmt::format(" && ip link delete {}h{}", bridge_, i);
  }
  if (std::system(command.c_str()) != 0) {
    std::fputs("Could not take the test network down.\n", stderr);
  }
  hosts_.clear();
}

Lan::Host& Lan::add_host(const std::string& address) {
  const int netns = new_netns();
  auto host = std::unique_ptr<Host>(new Host(netns));
  const std::string link = fmt::format("{}h{}", bridge_, hosts_.size());
  const std::string inside = netns_path(netns);
  shell(
      fmt::format("ip link add {0} type veth peer name {1} netns {2} && "
                  "ip link set {0} master {3} up && "
                  "nsenter --net={2} sh -c 'ip link set lo up && ip address add {4} dev {1} && "
                  "ip link set {1} up'",
                  link, kHostSide, inside, bridge_, address));
  // The bridge runs once its new port does, and the port once the far end does.
  host->run([] {
    wait_until_running({kHostSide});
    return 0;
  });
  wait_until_running({link, bridge_});
  hosts_.push_back(std::move(host));
  return *hosts_.back();
}

}  // namespace corvani::test
