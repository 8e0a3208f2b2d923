#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QString>
#include <functional>
#include <memory>

#include "base/files.h"

namespace corvani::shell::qt {

// One copy of the program for each folder of files, and so for each user. The lock is taken away
// from a copy that has crashed; a later copy tells the one that holds it, and ends.
class SingleInstance {
 public:
  // False when another copy holds the folder; that copy has then been told.
  bool claim(const Path& folder);

  // Called on the main thread for every later start, from the first turn of the event loop on.
  void on_later_start(std::function<void()> handler);

  // Lets the next copy take over, before this one has quite ended.
  void release();

 private:
  std::unique_ptr<QLockFile> lock_;
  std::unique_ptr<QLocalServer> server_;
  std::function<void()> handler_;
  int missed_starts_ = 0;
};

}  // namespace corvani::shell::qt
