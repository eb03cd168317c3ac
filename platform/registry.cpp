/*
 * Stores named text values under backslash-separated keys in one JSON file, where the root object
 * maps each key to an object of strings. Reads take a shared lock on the file's folder, load the
 * whole store and pick out one key. Changes go through modify, which holds the exclusive lock
 * while it loads the store, runs the caller's lambda on it and saves the result if the lambda
 * reports a change. No state is cached between calls, so each one sees what other processes have
 * written. Key names match without regard to ASCII letter case, value names exactly.
 */
#include "platform/registry.h"

#include "platform/unique_fd.h"

#include "base/ascii.h"
#include "base/file.h"
#include "base/json/parse.h"
#include "base/json/writer.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>

namespace {

namespace fs = std::filesystem;

struct Key {
    std::string name;
    platform::RegistryValues values;
};
using Store = std::vector<Key>;

base::IoError store_error(const fs::path& file, std::string operation, std::errc code)
{
    return {std::move(operation), file, std::make_error_code(code)};
}

// The lock is taken on the folder rather than on the file, because every change replaces the file by a rename.
class FolderLock {
public:
    // Blocks until the lock is granted. An empty optional means the folder does not exist, which
    // callers treat as an empty store and not as an error.
    static base::Result<std::optional<FolderLock>, base::IoError> take(const fs::path& folder, bool exclusive)
    {
        // O_CLOEXEC matters for the lock too: a flock belongs to the open file description, so a
        // program that inherited the descriptor could keep the folder locked after this process
        // let go.
        int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) {
            if (errno == ENOENT)
                return std::optional<FolderLock>();
            return base::unexpected(base::io_error_from_errno("open", folder));
        }
        platform::UniqueFd owned(fd);
        // A signal can interrupt the blocking flock with EINTR; only then is it tried again.
        while (::flock(owned.get(), exclusive ? LOCK_EX : LOCK_SH) != 0) {
            if (errno != EINTR)
                return base::unexpected(base::io_error_from_errno("lock", folder));
        }
        return std::optional<FolderLock>(FolderLock(std::move(owned)));
    }

private:
    explicit FolderLock(platform::UniqueFd fd) : fd_(std::move(fd)) {}
    platform::UniqueFd fd_;
};

// The pointer goes into the vector's own storage, so adding or erasing a key makes it invalid.
Key* find_key(Store& store, std::string_view name)
{
    for (auto& key : store) {
        if (platform::same_registry_key(key.name, name))
            return &key;
    }
    return nullptr;
}

// The most read of the store: it holds some uninstall entries and markers, a few KB; a longer file is not read, and
// as a file that does not read it is never overwritten.
constexpr std::uintmax_t store_file_limit = std::uintmax_t{1} << 20;

// A missing file is an empty store, the counterpart of save removing the file when no key is left.
// One entry of the wrong shape fails the whole load: skipping it would make the next save drop it
// from the file.
base::Result<Store, base::IoError> load(const fs::path& file)
{
    auto text = base::read_file(file, store_file_limit);
    if (!text) {
        if (text.error().code == std::errc::no_such_file_or_directory)
            return Store{};
        return base::unexpected(text.release_error());
    }
    auto document = base::json::parse(*text, {.max_depth = 3});
    if (!document || !document->root().is_object())
        return base::unexpected(store_error(file, "read", std::errc::invalid_argument));
    Store store;
    for (const auto& member : document->root().members()) {
        if (!member.value.is_object())
            return base::unexpected(store_error(file, "read", std::errc::invalid_argument));
        Key key{std::string(member.name()), {}};
        for (const auto& value : member.value.members()) {
            if (!value.value.is_string())
                return base::unexpected(store_error(file, "read", std::errc::invalid_argument));
            key.values.emplace_back(std::string(value.name()), std::string(value.value.string()));
        }
        store.push_back(std::move(key));
    }
    return store;
}

base::Result<void, base::IoError> save(const fs::path& file, const Store& store)
{
    if (store.empty()) {
        std::error_code ec;
        // remove returns false without an error when the file was already missing, so only a set
        // error code counts as failure.
        if (!fs::remove(file, ec) && ec)
            return base::unexpected(base::IoError{"remove", file, ec});
        return {};
    }
    base::json::Writer writer({.layout = base::json::Layout::pretty});
    writer.begin_object();
    for (const auto& key : store) {
        writer.key(key.name).begin_object();
        for (const auto& [name, text] : key.values)
            writer.key(name).string(text);
        writer.end_object();
    }
    writer.end_object();
    auto text = std::move(writer).finish();
    if (!text)
        return base::unexpected(store_error(file, "write", std::errc::invalid_argument));
    *text += '\n';
    // For "tolvo-registry.json" the prefix is ".tolvo-registry.json.tmp-".
    const std::string temporary = "." + file.filename().string() + ".tmp-";
    base::remove_gone_temporaries(file.parent_path(), temporary, "");
    return base::write_file_atomic(file, *text, base::process_temporary_name(temporary, ""), {.mode = 0600});
}

// Runs `change` on the store under the exclusive lock and saves it when `change` says it changed something.
template <typename Change>
base::Result<bool, base::IoError> modify(const fs::path& file, bool create_folder, Change&& change)
{
    fs::path folder = file.parent_path();
    if (create_folder) {
        std::error_code ec;
        fs::create_directories(folder, ec);
        if (ec)
            return base::unexpected(base::IoError{"create", folder, ec});
    }
    // Taken before the load and held until return. With a lock around the save alone, two writers
    // could load the same store and the later save would undo the earlier change.
    auto lock = TRY(FolderLock::take(folder, true));
    if (!lock)
        return false;
    auto store = TRY(load(file));
    auto changed = TRY(change(store));
    if (changed)
        TRY(save(file, store));
    return changed;
}

// For the key "A\B" (3 characters), "A\B\C" is below it because a backslash stands at index 3,
// while "A\BC" has a "C" there and is not. The size test comes first, so the index stays in range.
bool below_key(std::string_view name, std::string_view key)
{
    return name.size() > key.size() && name[key.size()] == '\\' &&
           platform::same_registry_key(name.substr(0, key.size()), key);
}

} // namespace

bool platform::same_registry_key(std::string_view a, std::string_view b)
{
    return base::ascii_iequals(a, b);
}

base::Result<platform::Registry, platform::FolderError> platform::Registry::user()
{
    return Registry(TRY(app_data()) / "tolvo-registry.json");
}

base::Result<std::optional<platform::RegistryValues>, base::IoError> platform::Registry::read_key(
    std::string_view key) const
{
    auto lock = TRY(FolderLock::take(file_.parent_path(), false));
    if (!lock)
        return std::optional<RegistryValues>();
    auto store = TRY(load(file_));
    if (Key* found = find_key(store, key))
        return std::optional<RegistryValues>(std::move(found->values));
    return std::optional<RegistryValues>();
}

base::Result<void, base::IoError> platform::Registry::set_value(std::string_view key, std::string_view name,
                                                                std::string_view text, bool create_key)
{
    auto file = file_;
    auto changed = modify(file_, create_key, [&](Store& store) -> base::Result<bool, base::IoError> {
        Key* found = find_key(store, key);
        if (!found) {
            if (!create_key)
                return base::unexpected(store_error(file, "open key", std::errc::no_such_file_or_directory));
            store.push_back({std::string(key), {}});
            // Looked up after push_back, which may move the vector's elements.
            found = &store.back();
        }
        for (auto& [existing, value] : found->values) {
            if (existing == name) {
                value = std::string(text);
                return true;
            }
        }
        found->values.emplace_back(std::string(name), std::string(text));
        return true;
    });
    if (!changed)
        return base::unexpected(changed.release_error());
    // The lambda returns true whenever it succeeds, so false here means that modify found no
    // folder to lock and never ran it.
    if (!*changed)
        return base::unexpected(store_error(file_, "open key", std::errc::no_such_file_or_directory));
    return {};
}

base::Result<bool, base::IoError> platform::Registry::delete_tree(std::string_view key)
{
    return modify(file_, false, [&](Store& store) -> base::Result<bool, base::IoError> {
        auto before = store.size();
        // Subkeys are separate entries in a flat list, so they have to be matched by name and
        // erased along with the key itself.
        std::erase_if(store, [&](const Key& k) { return same_registry_key(k.name, key) || below_key(k.name, key); });
        return store.size() != before;
    });
}

base::Result<void, base::IoError> platform::Registry::delete_value(std::string_view key, std::string_view name)
{
    auto changed = modify(file_, false, [&](Store& store) -> base::Result<bool, base::IoError> {
        Key* found = find_key(store, key);
        if (!found)
            return false;
        // A key that loses its last value stays in the store with no values. A missing folder, key
        // or value counts as success, and nothing is written then.
        return std::erase_if(found->values, [&](const auto& value) { return value.first == name; }) > 0;
    });
    if (!changed)
        return base::unexpected(changed.release_error());
    return {};
}
