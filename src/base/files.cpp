#include "base/files.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <ranges>
#include <vector>

#include "base/scope_exit.h"
#include "base/text.h"
#include "base/try.h"
#include "base/utf8.h"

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

// Linux takes a file name of up to 255 bytes, and Windows one of up to 255 UTF-16 units, of which
// no character needs more than it has bytes in UTF-8: a name of 255 bytes fits on both.
constexpr std::size_t kLongestName = 255;

// `name` followed by `suffix`, with as much of the name's stem left out at its end as it takes to
// fit in a file name. The extension stays, so that the part still shows what it will be; two
// names that are cut alike are kept apart by the numbers in their suffixes.
std::string part_name(std::string_view name, std::string_view suffix) {
  if (name.size() + suffix.size() <= kLongestName) {
    return std::string(name).append(suffix);
  }
  std::string_view stem = name;
  std::string_view extension;
  // An extension is short; a name whose last dot leaves a long tail has none worth keeping.
  constexpr std::size_t kLongestExtension = 16;
  const auto dot = name.rfind('.');
  if (dot != std::string_view::npos && dot > 0 && name.size() - dot <= kLongestExtension) {
    stem = name.substr(0, dot);
    extension = name.substr(dot);
  }
  return std::string(first_bytes(stem, kLongestName - suffix.size() - extension.size()))
      .append(extension)
      .append(suffix);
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

FileResult<void> read_lines_backwards(const Path& file,
                                      const std::function<bool(std::string_view line)>& take) {
  constexpr std::streamoff kBlockBytes = 64 * 1024;
  std::ifstream stream(file, std::ios::binary | std::ios::ate);
  TRY(outcome_of(stream.is_open()));
  std::streamoff unread = stream.tellg();
  TRY(outcome_of(unread >= 0));

  // The blocks read of the line that ends where the lines handed over begin, the last first. A
  // line is put together only once its start has been found, so that a line of any length (a run
  // of zeros that a power cut left at the end of a file) costs its bytes once, and not once for
  // each block read before its start.
  std::vector<std::string> rest_of_line;
  const auto with_rest = [&](std::string_view start) {
    std::string line;
    std::size_t size = start.size();
    for (const std::string& piece : rest_of_line) {
      size += piece.size();
    }
    line.reserve(size);
    line.append(start);
    for (const std::string& piece : std::views::reverse(rest_of_line)) {
      line.append(piece);
    }
    rest_of_line.clear();
    return line;
  };
  bool at_end = true;
  const auto hand_over = [&](std::string_view line) {
    const bool ends_the_file = std::exchange(at_end, false);
    if (ends_the_file && line.empty()) {
      return true;  // The final "\n" ends the last line and starts none.
    }
    if (line.ends_with('\r')) {
      line.remove_suffix(1);
    }
    return take(line);
  };
  const auto hand_over_with_rest = [&](std::string_view start) {
    if (rest_of_line.empty()) {
      return hand_over(start);
    }
    return hand_over(with_rest(start));
  };

  while (unread > 0) {
    const std::streamoff size = std::min(unread, kBlockBytes);
    unread -= size;
    std::string block(static_cast<std::size_t>(size), '\0');
    stream.seekg(unread);
    stream.read(block.data(), size);
    TRY(outcome_of(stream.gcount() == size));
    std::string_view unhanded(block);
    for (auto end = unhanded.rfind('\n'); end != std::string_view::npos;
         end = unhanded.rfind('\n')) {
      if (!hand_over_with_rest(unhanded.substr(end + 1))) {
        return {};
      }
      unhanded = unhanded.substr(0, end);
    }
    if (!unhanded.empty()) {
      block.resize(unhanded.size());
      rest_of_line.push_back(std::move(block));
    }
  }
  if (!rest_of_line.empty() || !at_end) {
    hand_over_with_rest({});
  }
  return {};
}

FileResult<void> write_file(const Path& file, std::string_view bytes) {
  TRY_ASSIGN(auto output, OutputFile::create(file));
  TRY(output.write(bytes));
  return output.close();
}

FileResult<void> replace_file(const Path& file, std::string_view bytes) {
  const Path beside = Path(file).replace_extension("json.tmp");
  TRY(create_folder_for(file));
  TRY_ASSIGN(auto output, OutputFile::create(beside));
  // Once it is open the file beside is ours, and it goes unless it has been moved into place:
  // left there, it would stand beside the file for ever, as when the file's name is a folder.
  ScopeExit remove_beside([&] {
    std::error_code ignored;
    std::filesystem::remove(beside, ignored);
  });
  TRY(output.write(bytes));
  TRY(output.close());
  std::error_code error;
  std::filesystem::rename(beside, file, error);
  TRY(outcome_of(error));
  remove_beside.dismiss();
  return {};
}

FileResult<OutputFile> OutputFile::create(const Path& file) { return open(file, std::ios::trunc); }

FileResult<OutputFile> OutputFile::create_new(const Path& file) {
  auto output = open(file, std::ios::noreplace);
  if (output) {
    return output;
  }
  std::error_code error;
  if (std::filesystem::symlink_status(file, error).type() !=
      std::filesystem::file_type::not_found) {
    return std::unexpected(error ? error : std::make_error_code(std::errc::file_exists));
  }
  // The name is free, and still the file did not open: MinGW's library opens nothing with
  // noreplace. It is made right after the look instead, which leaves a moment for another to
  // take the name.
  return open(file, std::ios::trunc);
}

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

FileResult<FileReplacement> FileReplacement::begin(const Path& destination) {
  // A name that is taken belongs to someone else's file, which must not be touched.
  constexpr int kMostTries = 100;
  const std::string name = path_to_utf8(destination.filename());
  auto error = std::make_error_code(std::errc::file_exists);
  for (int attempt = 0; attempt < kMostTries; ++attempt) {
    const std::string suffix = attempt == 0 ? ".part" : "." + std::to_string(attempt) + ".part";
    Path part = destination;
    part.replace_filename(path_from_utf8(part_name(name, suffix)));
    auto output = OutputFile::create_new(part);
    if (output) {
      return FileReplacement(destination, std::move(part), *std::move(output));
    }
    error = output.error();
    if (error != std::errc::file_exists) {
      break;
    }
  }
  return std::unexpected(error);
}

FileReplacement::FileReplacement(Path destination, Path part, OutputFile output)
    : destination_(std::move(destination)), part_(std::move(part)), output_(std::move(output)) {}

FileReplacement::FileReplacement(FileReplacement&& other) noexcept
    : destination_(std::move(other.destination_)),
      part_(std::exchange(other.part_, std::nullopt)),
      output_(std::move(other.output_)) {}

FileReplacement::~FileReplacement() {
  if (part_) {
    // The part goes, so whatever closing it says does not matter.
    [[maybe_unused]] const auto closed = output_.close();
    std::error_code ignored;
    std::filesystem::remove(*part_, ignored);
  }
}

FileResult<void> FileReplacement::write(std::string_view bytes) { return output_.write(bytes); }

FileResult<void> FileReplacement::finish() {
  TRY(output_.close());
  std::error_code error;
  std::filesystem::rename(*part_, destination_, error);
  TRY(outcome_of(error));
  part_.reset();
  return {};
}

}  // namespace corvani
