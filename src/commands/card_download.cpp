#include "commands/card_download.h"

#include <functional>
#include <optional>

#include <fmt/format.h>

#include "base/async/blocking.h"
#include "base/try.h"
#include "helix/client/family.h"
#include "helix/client/request_path.h"
#include "helix/query_text.h"
#include "helix/unit_paths.h"

namespace corvani::commands {
namespace {

// A card file may be long, and the unit's little server is slow to send one.
constexpr auto kDownloadTimeout = std::chrono::duration_cast<Duration>(10min);
constexpr std::string_view kCard = "/sdcard";
constexpr std::uint64_t kMostBytesPerTurn = 4 * 1024 * 1024;

std::unexpected<helix::CommandError> not_saved(const std::error_code& error) {
  return helix::invalid("Couldn't save the file: {}", error.message());
}

// The file that the body goes into, touched only off the runtime's threads.
class Destination {
 public:
  explicit Destination(Path path) : path_(std::move(path)) {}
  Destination(const Destination&) = delete;
  Destination& operator=(const Destination&) = delete;

  ~Destination() = default;  // A part not finished goes with it, should the task be cancelled.

  Task<FileResult<void>> open() {
    co_return co_await run_blocking([this]() -> FileResult<void> {
      TRY(create_folder_for(path_));
      TRY_ASSIGN(auto file, FileReplacement::begin(path_));
      file_.emplace(std::move(file));
      return {};
    });
  }

  // Writes `piece`, and then each piece that `ready` gives, in one turn off the runtime's threads;
  // gives how much it wrote. A body that comes faster than the disk takes it is so written without
  // a trip through the runtime for every piece, and a turn ends after `kMostBytesPerTurn`, so that
  // a download that is cancelled is not waited for long.
  Task<FileResult<std::uint64_t>> write(
      std::string_view piece, const std::function<std::optional<std::string_view>()>& ready) {
    co_return co_await run_blocking([&]() -> FileResult<std::uint64_t> {
      std::uint64_t written = 0;
      for (std::optional next = piece; next; next = ready()) {
        TRY(file_->write(*next));
        written += next->size();
        if (written >= kMostBytesPerTurn) {
          break;
        }
      }
      return written;
    });
  }

  Task<FileResult<void>> finish() {
    co_return co_await run_blocking([this] {
      auto finished = file_->finish();
      file_.reset();
      return finished;
    });
  }

  // Removes the part, leaving the destination as it was.
  Task<void> abandon() {
    co_await run_blocking([this] {
      file_.reset();
      return true;
    });
  }

 private:
  Path path_;
  std::optional<FileReplacement> file_;
};

// Streams the body into the destination and gives its length.
Task<helix::UnitResult<std::uint64_t>> save_body(HttpResponse& response, Destination& destination) {
  std::uint64_t written = 0;
  while (true) {
    auto piece = co_await response.read_piece();
    if (!piece) {
      co_return std::unexpected(helix::exchange_failure(piece.error()));
    }
    if (piece->empty()) {
      break;
    }
    const auto saved = co_await destination.write(*piece, [&] { return response.ready_piece(); });
    if (!saved) {
      co_return not_saved(saved.error());
    }
    written += *saved;
  }
  if (const auto finished = co_await destination.finish(); !finished) {
    co_return not_saved(finished.error());
  }
  co_return written;
}

}  // namespace

Task<helix::UnitResult<std::uint64_t>> helix_download(helix::SessionShared& session,
                                                      SavePlaces& places, std::string path,
                                                      std::string destination) {
  // What is checked here is the very path that is written.
  const auto target = places.allowed_destination(destination);
  if (!target) {
    co_return helix::invalid("Corvani can only save to a place you chose.");
  }
  CO_TRY_ASSIGN(const helix::DeviceAddr unit, session.current_unit());
  helix::UnitClient& client = session.client();
  CO_TRY(helix::require_helix(client, unit));
  CO_TRY_ASSIGN(std::string file, helix::check_card_path(path));
  if (file == kCard) {
    co_return helix::invalid("That is the card itself, not a file.");
  }
  const std::string url = fmt::format(
      "http://{}/{}", unit, helix::percent_encode(file.substr(file.find_first_not_of('/'))));

  const auto turn = co_await client.download_lock.lock();
  HttpRequest request{.url = url, .timeout = kDownloadTimeout};
  auto response = co_await client.probe_client().send(std::move(request));
  if (!response) {
    co_return std::unexpected(helix::exchange_failure(response.error()));
  }
  if (!response->head().is_success()) {
    co_return std::unexpected<helix::CommandError>(
        helix::CommandError::Http{.status = response->head().status});
  }
  Destination saved(*target);
  if (const auto opened = co_await saved.open(); !opened) {
    co_return not_saved(opened.error());
  }
  auto written = co_await save_body(*response, saved);
  if (!written) {
    co_await saved.abandon();
  }
  co_return written;
}

}  // namespace corvani::commands
