#pragma once

#include <expected>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>

namespace corvani {

using Path = std::filesystem::path;

template <class T>
using FileResult = std::expected<T, std::error_code>;

// The only ways between text and a path: `Path`'s own conversions use the system's code page.
Path path_from_utf8(std::string_view text);
std::string path_to_utf8(const Path& path);

// Creates the folder that is to hold `file`, and every missing folder above it.
FileResult<void> create_folder_for(const Path& file);

FileResult<std::string> read_file(const Path& file);

// Hands the lines of a file to `take`, the last first, until `take` returns false. Reads only as
// far back as it has to. A line ends at "\n", which is not part of it, nor is a "\r" before it;
// the text after the last "\n" is a line when it is not empty.
FileResult<void> read_lines_backwards(const Path& file,
                                      const std::function<bool(std::string_view line)>& take);
FileResult<void> write_file(const Path& file, std::string_view bytes);

// Writes beside the file, under the extension "json.tmp", and then moves that into place, so that a
// reader sees the old content or the new and never a part. Creates the folder when it is missing.
FileResult<void> replace_file(const Path& file, std::string_view bytes);

// A file open for writing. Nothing is buffered: each `write` is one write to the system.
class OutputFile {
 public:
  static FileResult<OutputFile> create(const Path& file);
  static FileResult<OutputFile> append_to(const Path& file);

  FileResult<void> write(std::string_view bytes);

  // Some file systems report a failed write only here.
  FileResult<void> close();

 private:
  static FileResult<OutputFile> open(const Path& file, std::ios::openmode mode);

  std::ofstream stream_;
};

}  // namespace corvani
