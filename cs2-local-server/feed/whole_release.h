#pragma once
// Which installed add-on release is current and whole: the release named by <root>/addons/current whose folder
// holds every add-on file of the platform as a non-empty regular file.
#include "cs2-local-server/layer.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace local_server::feed {

// The five add-on files of the layer's platform (Linux files for Linux, Windows files otherwise), below a folder
// that holds "addons", in their fixed order.
std::vector<std::filesystem::path> addon_files(Layer layer);

// The current release's folder name (its text form), or nothing when there is none or its folder is not whole. Links
// are examined themselves, never followed.
std::optional<std::string> whole_current_release(Layer layer, const std::filesystem::path& root);

} // namespace local_server::feed
