#pragma once

#include <QWidget>

#include "shell/file_dialogs.h"

namespace corvani::shell::qt {

// The dialogs do not hold up the event loop: each reports when the user is done with it.
class QtFileDialogs : public QObject, public FileDialogs {
  Q_OBJECT

 public:
  explicit QtFileDialogs(QWidget* window) : window_(window) {}

  void pick_folder(Report report) override;
  void pick_save_file(std::string suggested_name, Report report) override;

 private:
  QWidget* window_;
};

}  // namespace corvani::shell::qt
