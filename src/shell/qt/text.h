/*
 * Declares the conversions between the program's UTF-8 text and paths and Qt's strings.
 */
#pragma once

#include <QString>
#include <string>
#include <string_view>

#include "base/files.h"

namespace corvani::shell::qt {

QString to_qt(std::string_view text);
std::string from_qt(const QString& text);

QString path_to_qt(const Path& path);
Path path_from_qt(const QString& path);

}  // namespace corvani::shell::qt
