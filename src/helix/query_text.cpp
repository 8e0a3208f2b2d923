#include "helix/query_text.h"

#include <vector>

#include "base/http/url.h"
#include "base/text.h"

namespace corvani::helix {
namespace {

bool is_unreserved(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '_' || c == '.' || c == '~';
}

constexpr std::string_view kKeptByHelixQueries = "!$'()*,-./:;@_~";

}  // namespace

const std::array<std::string_view, 64> kQueryCommandWords{
    "playalbum",
    "playartist",
    "playID",
    "startPlaylist",
    "listplaylists",
    "listplaylist",
    "addIdToPlaylist",
    "mixPlaylists",
    "newPlaylist",
    "deletePlaylistIndex",
    "getPresets",
    "setPresetFromID",
    "setCompression",
    "setLogging",
    "setSegue",
    "scanDisk",
    "setRandom",
    "tvui",
    "hdmi",
    "vCache",
    "guest",
    "setSorted",
    "renameID",
    "deleteID",
    "moveID",
    "getParent",
    "getCDDB",
    "security",
    "listalbum",
    "albumDetails",
    "listartist",
    "artistDetails",
    "uploadImages",
    "startWebAudio",
    "stopWebAudio",
    "blob",
    "getDiscid",
    "vTunerTop",
    "vTunerLink",
    "vTunerBack",
    "vTunerSearch",
    "vTunerPlaySearchItem",
    "listClasses",
    "getMasks",
    "setMasks",
    "getThumbs",
    "getPhotoSize",
    "allStop",
    "makePublic",
    "makePrivate",
    "newUpload",
    "getWebDebug",
    "getWebInfo",
    "getAlbumArt",
    "getCurrentArt",
    "artURL",
    "proxyFetch",
    "ffmpeg",
    "findAndPlay",
    "search",
    "upload",
    "setTone",
    "listDir",
    "status",
};

namespace {

// Percent-encodes every byte that `plain` does not keep, and the first letter of every command
// word. Occurrences may overlap ("statusstatus", "listplaylists"), so every start is marked.
std::string encode_with_words_broken(std::string_view text, bool (*plain)(unsigned char)) {
  std::vector<bool> word_starts(text.size());
  for (const std::string_view word : kQueryCommandWords) {
    for (auto at = text.find(word); at != std::string_view::npos; at = text.find(word, at + 1)) {
      word_starts[at] = true;
    }
  }
  std::string encoded;
  encoded.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (word_starts[i] || !plain(byte)) {
      append_percent_escape(encoded, byte);
    } else {
      encoded += text[i];
    }
  }
  return encoded;
}

}  // namespace

std::string encode_query_text(std::string_view text) {
  return encode_with_words_broken(text, is_unreserved);
}

std::string break_command_words(std::string_view text) {
  return encode_with_words_broken(text, [](unsigned char) { return true; });
}

std::string encode_path(std::string_view text) {
  std::string encoded;
  encoded.reserve(text.size());
  for (const std::string_view piece : split(text, '/')) {
    encoded += encode_query_text(piece);
    encoded += '/';
  }
  encoded.pop_back();
  return encoded;
}

std::string percent_encode(std::string_view text) {
  return percent_escape(text, [](unsigned char c) {
    const bool alphanumeric =
        (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    return !alphanumeric && !kKeptByHelixQueries.contains(static_cast<char>(c));
  });
}

}  // namespace corvani::helix
