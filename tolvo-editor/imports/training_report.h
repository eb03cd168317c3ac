#pragma once
// The console report of --read-training-map: what the editor takes from each map of a Workshop package.
#include "cs2-assets/asset_error.h"

#include "base/result.h"

#include <filesystem>
#include <string>

namespace editor::training {

// An asset error with all its context lines and its cause, joined by ": ".
std::string error_text(const assets::AssetError& error);

// The report on the package at `path`, or the package reader's error.
base::Result<std::string, std::string> read_training_map(const std::filesystem::path& path);

} // namespace editor::training
