#include "shell/qt/single_instance.h"

#include <QCryptographicHash>
#include <QLocalSocket>
#include <chrono>
#include <thread>

#include "base/log.h"
#include "shell/qt/text.h"

namespace corvani::shell::qt {
namespace {

using namespace std::chrono_literals;

constexpr Log kLog("corvani_lib");

// The copy that holds the lock may still be starting its server.
constexpr int kTellAttempts = 20;
constexpr auto kTellPause = 100ms;
constexpr int kTellTimeoutMs = 1000;
constexpr char kLaterStart[] = "show\n";

// The name of the channel between the copies. It is derived from the folder, which is the user's
// own, and only the user may connect to it.
QString channel_name(const Path& folder) {
  const QByteArray hash =
      QCryptographicHash::hash(path_to_qt(folder).toUtf8(), QCryptographicHash::Sha256).toHex();
  return "corvani-" + QString::fromLatin1(hash.left(24));
}

bool tell_running_copy(const QString& name) {
  for (int attempt = 0; attempt < kTellAttempts; ++attempt) {
    QLocalSocket socket;
    socket.connectToServer(name);
    if (socket.waitForConnected(kTellTimeoutMs)) {
      socket.write(kLaterStart);
      const bool written = socket.waitForBytesWritten(kTellTimeoutMs);
      socket.disconnectFromServer();
      return written;
    }
    std::this_thread::sleep_for(kTellPause);
  }
  return false;
}

}  // namespace

bool SingleInstance::claim(const Path& folder) {
  if (const auto made = create_folder_for(folder / ".instance.lock"); !made) {
    kLog.warn("Could not make {}: {}", path_to_utf8(folder), made.error().message());
    return true;
  }
  const QString name = channel_name(folder);
  lock_ = std::make_unique<QLockFile>(path_to_qt(folder / ".instance.lock"));
  // Only a lock whose process has gone is stale, however old it is.
  lock_->setStaleLockTime(0);
  if (!lock_->tryLock(0)) {
    if (lock_->error() == QLockFile::LockFailedError) {
      lock_.reset();
      if (!tell_running_copy(name)) {
        kLog.warn("Corvani is running already but did not answer.");
      }
      return false;
    }
    // Without a lock there is no telling whether another copy runs: this one goes on.
    kLog.warn("Could not take the lock of {}.", path_to_utf8(folder));
    lock_.reset();
    return true;
  }

  // A channel left behind by a copy that crashed is ours to take.
  QLocalServer::removeServer(name);
  server_ = std::make_unique<QLocalServer>();
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  QObject::connect(server_.get(), &QLocalServer::newConnection, server_.get(), [this] {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
      QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
      QObject::connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
        if (!socket->readAll().contains('\n')) {
          return;
        }
        if (handler_) {
          handler_();
        } else {
          ++missed_starts_;
        }
      });
    }
  });
  if (!server_->listen(name)) {
    kLog.warn("A later start of Corvani cannot reach this one: {}",
              from_qt(server_->errorString()));
  }
  return true;
}

void SingleInstance::on_later_start(std::function<void()> handler) {
  handler_ = std::move(handler);
  for (; missed_starts_ > 0 && handler_; --missed_starts_) {
    handler_();
  }
}

void SingleInstance::release() {
  server_.reset();
  lock_.reset();
}

}  // namespace corvani::shell::qt
