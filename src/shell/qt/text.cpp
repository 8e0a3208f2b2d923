/*
 * Converts text and paths between UTF-8 and Qt's strings; the path versions go through the text
 * ones.
 */
#include "shell/qt/text.h"

namespace corvani::shell::qt {

QString to_qt(std::string_view text) {
  // The length is passed because a string view need not end in a null character.
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string from_qt(const QString& text) { return text.toStdString(); }

QString path_to_qt(const Path& path) { return to_qt(path_to_utf8(path)); }

Path path_from_qt(const QString& path) { return path_from_utf8(from_qt(path)); }

}  // namespace corvani::shell::qt
