#pragma once

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace corvani::test {

// A private network inside the test's own network namespace: a bridge that holds this machine's
// address, and hosts on it, each in a namespace of its own and joined to the bridge by a veth
// pair. Nothing on it reaches beyond the test.
//
//   Lan lan("10.77.1.1/24");
//   Lan::Host& unit_host = lan.add_host("10.77.1.50/24");
//   auto unit = unit_host.run([] { return std::make_unique<sim::Unit>(options); });
//
// Whatever makes its sockets on a thread of its own inherits the namespace of the thread that
// started that thread, so a simulated unit made inside `run` answers from its host.
// The sockets of this process's namespace that wait for an answer to their connection.
int connecting_sockets();

class Lan {
 public:
  class Host {
   public:
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // Runs `work` on a thread that is inside this host's namespace, and gives its result.
    template <class Work>
    auto run(Work work) {
      std::invoke_result_t<Work> result;
      run_inside([&] { result = work(); });
      return result;
    }

    // Gives the host's side of the link this address ("10.77.1.60/24") in place of its own, as a
    // unit that was given a new one.
    void move_to(const std::string& address) const;

   private:
    friend class Lan;
    explicit Host(int netns);

    void run_inside(const std::function<void()>& work) const;

    int netns_;
  };

  // The machine's address on the network and its prefix length: "10.77.1.1/24".
  explicit Lan(const std::string& machine_address);
  ~Lan();
  Lan(const Lan&) = delete;
  Lan& operator=(const Lan&) = delete;

  Host& add_host(const std::string& address);

 private:
  std::string bridge_;
  std::vector<std::unique_ptr<Host>> hosts_;
};

}  // namespace corvani::test
