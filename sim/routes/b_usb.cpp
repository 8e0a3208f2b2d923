// The USB drives of a B-series unit, at "/usba" and "/usbc": listing them and importing from them.
#include <boost/json/array.hpp>

#include "sim/routes/b_series.h"

namespace corvani::sim {
namespace {

constexpr unsigned kImportSeconds = 3;

const FileNode* usb_node(const State& state, const std::string& path) {
  for (const auto* drive : {&state.usb_a, &state.usb_c}) {
    const auto root = "/" + drive->name;
    if (path == root || path.starts_with(root + "/")) {
      return drive->find(std::string_view(path).substr(root.size()));
    }
  }
  return nullptr;
}

// Folders as objects or as names ending in "/", files as objects or bare names.
Reply list_dir(State& state, const Call& call) {
  const auto* folder = usb_node(state, call.query.value("path").value_or(""));
  if (!folder || !folder->folder) {
    return not_found();
  }
  boost::json::array entries;
  for (std::size_t place = 0; place < folder->children.size(); ++place) {
    const auto& child = folder->children[place];
    if (place % 2 == 0) {
      entries.emplace_back(boost::json::object{{"name", child.name}, {"dir", child.folder}});
    } else {
      entries.emplace_back(child.folder ? child.name + "/" : child.name);
    }
  }
  return json_reply(entries);
}

Reply usb_import(State& state, const Call& call) {
  const auto path = call.query.value("path").value_or("");
  if (!usb_node(state, path)) {
    return not_found();
  }
  state.jobs.push_back(
      {.kind = Job::Kind::import, .subject = path, .seconds_left = kImportSeconds});
  return acted();
}

}  // namespace

void add_b_usb(Router& router) {
  router.add_command("listDir", list_dir);
  router.add_command("USBImport", usb_import);
}

}  // namespace corvani::sim
