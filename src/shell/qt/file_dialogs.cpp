/*
 * Shows Qt's file dialogs without blocking and hands the outcome to the caller's report. Both
 * public methods post their work to the thread that this object lives in, since widgets may be
 * used only on the main thread; `open` then builds the dialog and ties its closing to the report.
 */
#include "shell/qt/file_dialogs.h"

#include <QDir>
#include <QFileDialog>

#include "shell/qt/text.h"

namespace corvani::shell::qt {
namespace {

void open(QWidget* window, QFileDialog::FileMode mode, QFileDialog::AcceptMode accept,
          const QString& suggested_name, FileDialogs::Report report) {
  auto* dialog = new QFileDialog(window);
  // The dialog outlives this function, so it deletes itself on closing.
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setFileMode(mode);
  dialog->setAcceptMode(accept);
  // Not the folder that the program was started from, which may be anywhere: the user's own.
  dialog->setDirectory(QDir::homePath());
  if (mode == QFileDialog::Directory) {
    dialog->setOption(QFileDialog::ShowDirsOnly);
  }
  if (!suggested_name.isEmpty()) {
    dialog->selectFile(suggested_name);
  }
  // Exactly one of the two comes, once the dialog closes.
  QObject::connect(dialog, &QFileDialog::rejected, dialog, [report] { report(std::nullopt); });
  QObject::connect(dialog, &QFileDialog::accepted, dialog, [dialog, report] {
    const QList<QUrl> picked = dialog->selectedUrls();
    // A remote place has no local path to hand on; it is reported as a failure, so that it cannot
    // pass for a cancelled dialog.
    if (picked.isEmpty() || !picked.front().isLocalFile()) {
      report(std::unexpected(std::string("The place picked is not on this computer.")));
    } else {
      report(path_from_qt(picked.front().toLocalFile()));
    }
  });
  dialog->open();
}

}  // namespace

void QtFileDialogs::pick_folder(Report report) {
  // Queued even when the caller is already on the right thread: the method returns before the
  // dialog opens, and the report cannot arrive from within the call.
  QMetaObject::invokeMethod(
      this,
      [this, report = std::move(report)] {
        open(window_, QFileDialog::Directory, QFileDialog::AcceptOpen, {}, report);
      },
      Qt::QueuedConnection);
}

void QtFileDialogs::pick_save_file(std::string suggested_name, Report report) {
  QMetaObject::invokeMethod(
      this,
      [this, name = std::move(suggested_name), report = std::move(report)] {
        open(window_, QFileDialog::AnyFile, QFileDialog::AcceptSave, to_qt(name), report);
      },
      Qt::QueuedConnection);
}

}  // namespace corvani::shell::qt
