// A Helix unit's SD card: folder listings, playing from it, and its files and pictures by path.
#include <boost/json/array.hpp>
#include <boost/json/object.hpp>

#include "sim/routes/pictures.h"
#include "sim/routes/router.h"
#include "sim/state/files.h"

namespace corvani::sim {
namespace {

constexpr std::string_view kCard = "/sdcard";
constexpr unsigned kSongSeconds = 180;

bool is_picture(std::string_view name) { return name.ends_with(".jpg") || name.ends_with(".png"); }

bool is_song(const FileNode& node) {
  return !node.folder && (node.name.ends_with(".flac") || node.name.ends_with(".mp3"));
}

// The node at a card path ("/sdcard/Music"), or none.
const FileNode* card_node(const State& state, const std::string& path) {
  if (!state.sd_mounted || (path != kCard && !path.starts_with(std::string(kCard) + "/"))) {
    return nullptr;
  }
  return state.card.find(std::string_view(path).substr(kCard.size()));
}

// Folders come with "type" 2, sometimes as text; files as their bare names or with "type" 1.
Reply get_files(State& state, const Call& call) {
  const auto path = call.query.value("path");
  const auto* folder = path ? card_node(state, *path) : nullptr;
  if (!folder || !folder->folder) {
    return not_found();
  }
  boost::json::array entries;
  for (std::size_t place = 0; place < folder->children.size(); ++place) {
    const auto& child = folder->children[place];
    if (child.folder) {
      entries.emplace_back(boost::json::object{
          {"name", child.name},
          {"type", place % 2 == 0 ? boost::json::value(2) : boost::json::value("2")}});
    } else if (place % 2 == 0) {
      entries.emplace_back(child.name);
    } else {
      entries.emplace_back(boost::json::object{{"name", child.name}, {"type", 1}});
    }
  }
  return json_reply(entries);
}

Track song_track(const std::string& folder_path, const FileNode& file) {
  auto title = file.name.substr(0, file.name.rfind('.'));
  if (title.size() > 3 && std::isdigit(static_cast<unsigned char>(title[0])) &&
      std::isdigit(static_cast<unsigned char>(title[1])) && title[2] == ' ') {
    title = title.substr(3);
  }
  return {.title = title,
          .album = folder_path.substr(folder_path.rfind('/') + 1),
          .seconds = kSongSeconds,
          .path = folder_path + "/" + file.name};
}

// A file plays with the songs of its folder after it; a folder plays its songs.
Reply play_file(State& state, const Call& call) {
  auto path = call.query.value("path");
  const auto* node = path ? card_node(state, *path) : nullptr;
  if (!node) {
    return not_found();
  }
  auto folder_path = *path;
  const FileNode* folder = node;
  if (!node->folder) {
    folder_path = path->substr(0, path->rfind('/'));
    folder = card_node(state, folder_path);
  }
  Playback playback{.source = Source::sd_card, .playing = true, .volume = state.own.volume};
  for (const auto& child : folder->children) {
    if (is_song(child)) {
      if (&child == node) {
        playback.place = playback.queue.size();
      }
      playback.queue.push_back(song_track(folder_path, child));
    }
  }
  if (playback.queue.empty()) {
    return not_found();
  }
  state.own = std::move(playback);
  return text_reply("OK");
}

// Files are read by their path under the card; pictures are drawn for their folder.
Reply card_file(State& state, const Call& call) {
  const auto path = percent_decode(call.path);
  const auto* node = card_node(state, path);
  if (!node || node->folder) {
    return not_found();
  }
  if (is_picture(node->name)) {
    return bytes_reply("image/png", picture_png(path));
  }
  return generated_reply(
      "application/octet-stream",
      {.size = node->size, .bytes = [file = *node](std::size_t from, std::size_t count) {
         return file_bytes(file, from, count);
       }});
}

Reply disc_art(State& state, const Call&) {
  return bytes_reply("image/png", picture_png(state.disc.id));
}

}  // namespace

void add_helix_card(Router& router) {
  router.add_path("/getFiles", get_files);
  router.add_path("/playFile", play_file);
  router.add_prefix(std::string(kCard) + "/", card_file);
  router.add_path("/art/disc.png", disc_art);
}

}  // namespace corvani::sim
