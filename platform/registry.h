#pragma once
// A per-user store of keys and text values shaped like the Windows registry's current-user hive, which the setup
// and the launcher's installer use on desktops that have no registry: uninstall entries, the takeover marker and a
// brand's own key. Keys are paths with backslashes ("Software\tolvo-installer"), matched without ASCII letter case
// as the registry does; a key's values are named texts. The store is one JSON file, replaced whole on every change
// under an exclusive lock on its folder, so two programs changing it at once never lose each other's change; a file
// that does not read is never overwritten.
#include "platform/known_folders.h"

#include "base/io_error.h"
#include "base/result.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// A key's values in the order they were first written.
using RegistryValues = std::vector<std::pair<std::string, std::string>>;

class Registry {
public:
    // The store in `file`; its folder is created when the first value is written.
    explicit Registry(std::filesystem::path file) : file_(std::move(file)) {}
    // The user's store: "tolvo-registry.json" in the configuration folder (app_data()).
    static base::Result<Registry, FolderError> user();

    const std::filesystem::path& file() const { return file_; }

    // The key's values; nothing when the key does not exist. Fails when the file cannot be read or does not read
    // as a store (the kind invalid argument).
    base::Result<std::optional<RegistryValues>, base::IoError> read_key(std::string_view key) const;
    // Sets one value. With `create_key` false a missing key fails with the kind no such file or directory and
    // nothing is written.
    base::Result<void, base::IoError> set_value(std::string_view key, std::string_view name, std::string_view text,
                                                bool create_key);
    // Deletes the key with every key below it; a missing key is no failure. Returns whether anything went.
    base::Result<bool, base::IoError> delete_tree(std::string_view key);
    // Deletes one value and leaves the key; a missing key or value is no failure.
    base::Result<void, base::IoError> delete_value(std::string_view key, std::string_view name);

private:
    std::filesystem::path file_;
};

// Keys compare like the registry's: ASCII letters without case, everything else byte for byte.
bool same_registry_key(std::string_view a, std::string_view b);

} // namespace platform
