#include "base/files.h"

#include <array>
#include <cerrno>

#include "base/text.h"
#include "base/try.h"

namespace corvani {
namespace {

// The streams keep no reason of their own, but the calls beneath them leave one in errno.
FileResult<void> outcome_of(bool succeeded) {
  if (succeeded) {
    return {};
  }
  return std::unexpected(std::error_code(errno != 0 ? errno : EIO, std::generic_category()));
}

FileResult<void> outcome_of(std::error_code error) {
  if (error) {
    return std::unexpected(error);
  }
  return {};
}

}  // namespace

Path path_from_utf8(std::string_view text) {
  const std::string valid = to_valid_utf8(text);
  return std::u8string(valid.begin(), valid.end());
}

std::string path_to_utf8(const Path& path) {
  const std::u8string text = path.u8string();
  return to_valid_utf8(std::string(text.begin(), text.end()));
}

FileResult<void> create_folder_for(const Path& file) {
  std::error_code error;
  if (file.has_parent_path()) {
    std::filesystem::create_directories(file.parent_path(), error);
  }
  return outcome_of(error);
}

FileResult<std::string> read_file(const Path& file) {
  std::ifstream stream(file, std::ios::binary);
  TRY(outcome_of(stream.is_open()));
  std::string bytes;
  std::array<char, 16 * 1024> block{};
  while (stream) {
    stream.read(block.data(), block.size());
    bytes.append(block.data(), static_cast<std::size_t>(stream.gcount()));
  }
  TRY(outcome_of(!stream.bad()));
  return bytes;
}

FileResult<void> write_file(const Path& file, std::string_view bytes) {
  TRY_ASSIGN(auto output, OutputFile::create(file));
  TRY(output.write(bytes));
  return output.close();
}

FileResult<void> replace_file(const Path& file, std::string_view bytes) {
  const Path beside = Path(file).replace_extension("json.tmp");
  TRY(create_folder_for(file));
  TRY(write_file(beside, bytes));
  std::error_code error;
  std::filesystem::rename(beside, file, error);
  return outcome_of(error);
}

FileResult<OutputFile> OutputFile::create(const Path& file) { return open(file, std::ios::trunc); }

FileResult<OutputFile> OutputFile::append_to(const Path& file) { return open(file, std::ios::app); }

FileResult<OutputFile> OutputFile::open(const Path& file, std::ios::openmode mode) {
  OutputFile output;
  output.stream_.rdbuf()->pubsetbuf(nullptr, 0);
  output.stream_.open(file, std::ios::binary | mode);
  TRY(outcome_of(output.stream_.is_open()));
  return output;
}

FileResult<void> OutputFile::write(std::string_view bytes) {
  stream_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return outcome_of(stream_.good());
}

FileResult<void> OutputFile::close() {
  stream_.close();
  return outcome_of(stream_.good());
}

}  // namespace corvani
