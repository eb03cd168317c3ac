#pragma once
// Demo files in a downloads folder: the names Valve's servers give their match downloads, and the listing of a
// folder's regular files whose names pass a test.
#include <filesystem>
#include <functional>
#include <string_view>
#include <vector>

namespace matches::download::files {

// "match730_", 1 to 20 ASCII digits, "_", one or more ASCII digits, ".dem.bz2"; nothing else.
bool is_valve_demo_name(std::string_view name);

// The full paths of the folder's regular files (no folders, no links of any kind) whose UTF-8 names pass the test,
// in the listing's order; entries that cannot be read are skipped.
std::vector<std::filesystem::path> list_named_files(const std::filesystem::path& folder,
                                                    const std::function<bool(std::string_view)>& name_test);

} // namespace matches::download::files
