#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <mutex>

namespace corvani::shell::qt {

// The one object that the page sees over the web channel. Everything crosses as text, since Qt's
// JSON types would sort the keys of objects.
class Bridge : public QObject {
  Q_OBJECT

 public:
  // The text of the arguments is empty when the page passed raw bytes.
  using OnCall = std::function<void(QString id, QString name, QString arguments)>;

  Bridge(OnCall on_call, QObject* parent);

  // For the page's script only.
  Q_INVOKABLE void call(const QString& id, const QString& name, const QString& arguments);

 signals:
  // `kind` is "answer", "bytes" (base64), "failure" or "event"; `key` is the call's id or the
  // event's name.
  void delivered(const QString& kind, const QString& key, const QString& text);

 private:
  OnCall on_call_;
};

// Carries answers and events to the page from any thread, in the order in which they were given.
class Outbox {
 public:
  explicit Outbox(Bridge* bridge) : bridge_(bridge) {}

  void send(QString kind, QString key, QString text);

  // Whatever is sent later is dropped.
  void close();

 private:
  std::mutex mutex_;
  Bridge* bridge_;
};

}  // namespace corvani::shell::qt
