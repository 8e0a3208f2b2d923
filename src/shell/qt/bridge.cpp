#include "shell/qt/bridge.h"

namespace corvani::shell::qt {

Bridge::Bridge(OnCall on_call, QObject* parent) : QObject(parent), on_call_(std::move(on_call)) {}

void Bridge::call(const QString& id, const QString& name, const QString& arguments) {
  on_call_(id, name, arguments);
}

void Outbox::send(QString kind, QString key, QString text) {
  // Posting under the lock keeps the order of senders on different threads; the main thread then
  // delivers in the order of posting.
  const std::lock_guard lock(mutex_);
  if (!bridge_) {
    return;
  }
  QMetaObject::invokeMethod(
      bridge_,
      [bridge = bridge_, kind = std::move(kind), key = std::move(key), text = std::move(text)] {
        emit bridge->delivered(kind, key, text);
      },
      Qt::QueuedConnection);
}

void Outbox::close() {
  const std::lock_guard lock(mutex_);
  bridge_ = nullptr;
}

}  // namespace corvani::shell::qt
