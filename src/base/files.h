#pragma once

#include <expected>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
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
  // Fails when something of that name is there already.
  static FileResult<OutputFile> create_new(const Path& file);
  static FileResult<OutputFile> append_to(const Path& file);

  FileResult<void> write(std::string_view bytes);

  // Some file systems report a failed write only here.
  FileResult<void> close();

 private:
  static FileResult<OutputFile> open(const Path& file, std::ios::openmode mode);

  std::ofstream stream_;
};

// A file that is written beside its destination and moved over it once it is whole. Until then,
// and after any failure, the destination keeps what it held; a part that is not finished is
// removed.
class FileReplacement {
 public:
  // Starts the part in the destination's folder, which must exist, under a name of its own.
  static FileResult<FileReplacement> begin(const Path& destination);

  FileReplacement(FileReplacement&& other) noexcept;
  FileReplacement& operator=(FileReplacement&&) = delete;
  ~FileReplacement();

  FileResult<void> write(std::string_view bytes);

  // Closes the part and moves it over the destination.
  FileResult<void> finish();

 private:
  FileReplacement(Path destination, Path part, OutputFile output);

  Path destination_;
  std::optional<Path> part_;  // None once it has been finished or handed on.
  OutputFile output_;
};

}  // namespace corvani
