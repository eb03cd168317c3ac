/*
 * Lays out, names, writes and clears the showcase's folders on disk. An entry's pictures lie under
 * build, rules number, arena hash and revision, ending in "arena" or a zeduva's folder; that path
 * below the root, joined with slashes, is the entry's key. Documents lie in a tree of their own,
 * beside the builds. Deletes pass a guard that refuses paths not strictly below the root, and
 * files are written under a ".part" name and then renamed. prepare_folders clears such leftovers,
 * so it has to run before writers start, or it would take their temporaries away.
 */
#include "core/showcase/cache_folders.h"

#include "base/file.h"
#include "base/hex.h"
#include "base/saturating.h"
#include "base/sha256.h"
#include "base/utf8.h"

#include <spdlog/spdlog.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <fstream>
#include <limits>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Fixed ASCII ranges, since std::isalnum follows the locale and is undefined for negative char
// values.
bool is_ascii_alnum(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool is_digits(std::string_view text)
{
    // The empty check is needed because all_of is true for an empty range.
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool is_lower_hex32(std::string_view text)
{
    return text.size() == 32 && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// The canonical decimal text of a signed 32-bit number: no "+", no leading zero, not "-0".
bool is_canonical_i32(std::string_view text)
{
    // The sign is cut off for the digit checks only. The conversion below gets the whole text, so
    // "-2147483648" passes while "2147483648" is out of range.
    std::string_view digits = text.starts_with('-') ? text.substr(1) : text;
    if (!is_digits(digits) || (digits.size() > 1 && digits.front() == '0') || text == "-0")
        return false;
    std::int32_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// A signed 32-bit number with an optional sign, as folder and document names are read.
std::optional<std::int32_t> read_i32(std::string_view text)
{
    std::string_view digits = text;
    bool negative = false;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    if (!is_digits(digits))
        return std::nullopt;
    std::int64_t value = 0;
    for (char c : digits) {
        value = value * 10 + (c - '0');
        // One above the largest value is let through because 2147483648 is the size of the lowest
        // negative number; without a minus the range check below refuses it. Stopping here also
        // keeps a long run of digits from overflowing the 64-bit value.
        if (value > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1)
            return std::nullopt;
    }
    value = negative ? -value : value;
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

std::string name_text(const fs::path& path)
{
    // Bytes that are not UTF-8 are replaced, so the result is for comparing and parsing names;
    // deletes use the entry's own path.
    return base::utf8_replace_invalid(path.filename().native());
}

bool is_real_folder(const fs::directory_entry& entry)
{
    std::error_code ec;
    // The status of the entry itself, not of a link's target: a link to a folder is no real
    // folder, so recursive walks do not follow it out of the tree.
    auto status = entry.symlink_status(ec);
    return !ec && fs::is_directory(status);
}

std::vector<fs::directory_entry> listing(const fs::path& folder)
{
    std::vector<fs::directory_entry> entries;
    std::error_code ec;
    // The entries are gathered before a caller acts on them, so callers may delete while they
    // loop. A folder that is missing or cannot be opened gives an empty list, and a listing that
    // breaks off gives what was read until then.
    fs::directory_iterator it(folder, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec))
        entries.push_back(*it);
    return entries;
}

// The components of `path` below `root`, compared byte for byte; none when the path is not inside.
std::optional<std::vector<fs::path>> components_below(const fs::path& root, const fs::path& path)
{
    auto r = root.begin();
    auto p = path.begin();
    for (; r != root.end(); ++r, ++p) {
        // A root written as "/a/b/" ends in an empty component that "/a/b/c" does not have at that
        // place, so it is not compared.
        if (r->empty() && std::next(r) == root.end())
            break; // a trailing separator of the root
        if (p == path.end() || r->native() != p->native())
            return std::nullopt;
    }
    std::vector<fs::path> rest;
    for (; p != path.end(); ++p)
        if (!p->empty())
            rest.push_back(*p);
    return rest;
}

bool guard_allows(const fs::path& root, const fs::path& path)
{
    // The root itself leaves no components and is refused like a path outside it. The check works
    // on the text of the path alone, which is why a ".." anywhere below the root is refused too:
    // "/a/b/../c" starts with "/a/b" but leads out of it.
    auto rest = components_below(root, path);
    bool plain = rest && !rest->empty() && std::all_of(rest->begin(), rest->end(), [](const fs::path& part) {
        return part != "." && part != ".." && !part.has_root_path();
    });
    if (!plain)
        spdlog::error("showcase.cache: a delete outside the showcase's folder was refused path={}", path.string());
    return plain;
}

// Gives each temporary of this process its own number, so two threads writing the same file at
// once do not share one.
std::atomic<std::uint64_t> part_counter{0};

} // namespace

bool showcase::cache::is_safe_name(std::string_view name)
{
    if (name.empty() || name.size() > 64)
        return false;
    bool any_alnum = false;
    for (char c : name) {
        if (is_ascii_alnum(c))
            any_alnum = true;
        else if (c != '-' && c != '.' && c != '_')
            return false;
    }
    // Names with a meaning of their own in the root. A build called "scratch" would share its
    // folder with the scratch files, which prepare_folders deletes.
    constexpr std::string_view reserved[] = {".", "..", "scratch", "documents", "index.json", "settings.json"};
    return any_alnum && std::find(std::begin(reserved), std::end(reserved), name) == std::end(reserved);
}

bool showcase::cache::is_entry_key(std::string_view key)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        // Empty pieces are kept: "a//b" splits into three, so a doubled slash either changes the
        // count or fails the test of its piece.
        auto slash = key.find('/', start);
        parts.push_back(key.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
        if (slash == std::string_view::npos)
            break;
        start = slash + 1;
    }
    if (parts.size() != 5)
        return false;
    std::string_view rules = parts[1];
    std::string_view last = parts[4];
    bool last_ok = last == "arena" || (last.starts_with("zeduva-") && is_lower_hex32(last.substr(7)));
    // For example "b1/r3/<32 hex characters>/-2/arena". The rules piece is "r" and one to ten
    // digits, as many as an unsigned 32-bit number can have. The revision must be in canonical
    // form, so that one revision cannot have two keys, such as "7" and "07".
    return is_safe_name(parts[0]) && rules.size() >= 2 && rules.size() <= 11 && rules.front() == 'r' &&
           is_digits(rules.substr(1)) && is_lower_hex32(parts[2]) && is_canonical_i32(parts[3]) && last_ok;
}

std::string showcase::cache::version_text(std::string_view build, std::uint32_t version, std::int32_t revision)
{
    // Build "b1", version 3 and revision -2 give "b1-r3--2"; the second dash of the pair is the
    // sign.
    return std::string(build) + "-r" + std::to_string(version) + "-" + std::to_string(revision);
}

std::optional<std::int32_t> showcase::cache::revision_of_version_text(std::string_view key, std::string_view build,
                                                                      std::uint32_t version)
{
    const std::string prefix = std::string(build) + "-r" + std::to_string(version) + "-";
    if (!key.starts_with(prefix))
        return std::nullopt;
    // With build "b1" and version 3, "b1-r3-7" gives 7. "b1-r3-+7" and "b1-r3-07" also read as 7
    // but are written back as "b1-r3-7", so they are refused.
    auto revision = read_i32(key.substr(prefix.size()));
    // Read leniently, then written back: only the one canonical text of the number passes.
    if (!revision || version_text(build, version, *revision) != key)
        return std::nullopt;
    return revision;
}

std::string showcase::cache::id_folder_name(std::string_view id)
{
    // An id may hold characters that do not fit a path, so its hash names the folder. The first 16
    // bytes of the SHA-256 give 32 hex characters, the length is_entry_key asks for; changing it
    // would make the keys of new folders fail that check.
    auto digest = base::sha256(base::ByteView(id));
    return base::hex_encode(base::ByteView(digest.data(), 16));
}

fs::path showcase::cache::rules_folder(const fs::path& root, std::string_view build, std::uint32_t rules)
{
    return root / std::string(build) / ("r" + std::to_string(rules));
}

fs::path showcase::cache::arena_folder(const fs::path& root, std::string_view build, std::uint32_t rules,
                                       std::string_view arena)
{
    return rules_folder(root, build, rules) / id_folder_name(arena);
}

fs::path showcase::cache::entry_folder(const fs::path& root, std::string_view build, std::uint32_t rules,
                                       std::string_view arena, std::int32_t revision,
                                       const std::optional<std::string>& zeduva)
{
    // The revision is a level of its own above the arena's and the zeduvas' pictures, so
    // prune_arena drops all of a revision by removing one folder.
    fs::path folder = arena_folder(root, build, rules, arena) / std::to_string(revision);
    return zeduva ? folder / ("zeduva-" + id_folder_name(*zeduva)) : folder / "arena";
}

fs::path showcase::cache::documents_folder(const fs::path& root, std::string_view arena)
{
    // Neither build nor rules number is part of this path, so documents outlive a change of
    // either; prepare_folders takes only ".part" files from here.
    return root / "documents" / id_folder_name(arena);
}

fs::path showcase::cache::document_file(const fs::path& root, std::string_view arena, std::int32_t revision)
{
    return documents_folder(root, arena) / ("document-" + std::to_string(revision) + ".json");
}

std::string showcase::cache::key_of_path(const fs::path& root, const fs::path& path)
{
    auto rest = components_below(root, path);
    // With root "/c", the path "/c/b1/r3" gives "b1/r3". A path outside the root is no error: all
    // of its components are joined instead, so a caller that needs an entry key has to check the
    // result with is_entry_key.
    std::vector<fs::path> parts = rest ? *rest : std::vector<fs::path>(path.begin(), path.end());
    std::string key;
    for (const fs::path& part : parts) {
        if (part.empty())
            continue;
        if (!key.empty())
            key += '/';
        key += base::utf8_replace_invalid(part.native());
    }
    return key;
}

std::optional<fs::path> showcase::cache::entry_folder_of_key(const fs::path& root, std::string_view key)
{
    if (!is_entry_key(key))
        return std::nullopt;
    fs::path folder = root;
    std::size_t start = 0;
    while (start <= key.size()) {
        auto slash = key.find('/', start);
        auto piece = key.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (piece.empty() || piece == "." || piece == "..")
            return std::nullopt;
        // Appending a piece that starts with a slash would replace the path built so far. None
        // does, as the key is cut at every slash.
        folder /= std::string(piece);
        if (slash == std::string_view::npos)
            break;
        start = slash + 1;
    }
    return folder;
}

void showcase::cache::remove_folder(const fs::path& root, const fs::path& path)
{
    if (!guard_allows(root, path))
        return;
    std::error_code ec;
    // A failure is logged and not returned, so callers carry on as if the folder were gone.
    fs::remove_all(path, ec);
    if (ec && ec != std::errc::no_such_file_or_directory)
        spdlog::warn("showcase.cache: a showcase folder could not be removed error={} path={}", ec.message(),
                     path.string());
}

void showcase::cache::remove_file(const fs::path& root, const fs::path& path)
{
    if (!guard_allows(root, path))
        return;
    std::error_code ec;
    // Removes a link itself and leaves its target alone.
    fs::remove(path, ec);
    if (ec && ec != std::errc::no_such_file_or_directory)
        spdlog::warn("showcase.cache: a showcase file could not be removed error={} path={}", ec.message(),
                     path.string());
}

void showcase::cache::remove_part_files(const fs::path& root, const fs::path& folder)
{
    // Looks for temporaries that write_file_atomically left behind when the process ended before
    // the rename. Links to folders are not entered.
    for (const fs::directory_entry& entry : listing(folder)) {
        if (is_real_folder(entry)) {
            remove_part_files(root, entry.path());
            continue;
        }
        std::string name = name_text(entry.path());
        if (name.size() >= 5 && name.ends_with(".part"))
            remove_file(root, entry.path());
    }
}

base::Result<void, base::IoError> showcase::cache::write_file_atomically(const fs::path& path, std::string_view bytes)
{
    std::error_code ec;
    if (path.has_parent_path()) {
        fs::create_directories(path.parent_path(), ec);
        if (ec)
            return base::unexpected(base::IoError{"create folder", path.parent_path(), ec});
    }
    // The temporary lies beside the target, as in "index.json.812-0.part" for process 812, so the
    // rename stays within one file system and replaces the old file in one step. Readers see the
    // old bytes or all of the new ones.
    fs::path temporary = path;
    temporary += "." + std::to_string(::getpid()) + "-" + std::to_string(part_counter.fetch_add(1)) + ".part";
    // Every failure from here on removes the temporary; the error names the target, which is the
    // path the caller knows.
    auto fail = [&](std::string operation, std::error_code error) -> base::Result<void, base::IoError> {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        return base::unexpected(base::IoError{std::move(operation), path, error});
    };
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out)
            return fail("create", std::make_error_code(std::errc::io_error));
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Flushed by hand because an error while the destructor closes the stream would go unseen.
        // The block ends before the rename, so the file is closed by then.
        out.flush();
        if (!out)
            return fail("write", std::make_error_code(std::errc::io_error));
    }
    fs::rename(temporary, path, ec);
    if (ec)
        return fail("rename", ec);
    return {};
}

bool showcase::cache::prepare_folders(const fs::path& root, std::string_view build, std::uint32_t rules)
{
    // Checked before anything is deleted, so a build that cannot name a folder leaves the disk as
    // it was.
    if (!is_safe_name(build)) {
        spdlog::warn("showcase.cache: a game build that cannot name the showcase's folder build={}", build);
        return false;
    }
    for (const fs::directory_entry& entry : listing(root)) {
        std::string name = name_text(entry.path());
        // Drops the folders of other builds. Loose files in the root stay, since only real folders
        // are removed.
        if (is_real_folder(entry) && name != "scratch" && name != "documents" && name != build)
            remove_folder(root, entry.path());
    }
    const fs::path build_folder = root / std::string(build);
    // Inside the current build, folders of other rules numbers go the same way: with rules 3, "r2"
    // is removed and "r3" stays.
    const std::string rules_name = "r" + std::to_string(rules);
    for (const fs::directory_entry& entry : listing(build_folder))
        if (is_real_folder(entry) && name_text(entry.path()) != rules_name)
            remove_folder(root, entry.path());
    // Scratch is emptied by removing and remaking it. When it cannot be made this is only logged,
    // and the result is still true.
    remove_folder(root, root / "scratch");
    std::error_code ec;
    fs::create_directories(root / "scratch", ec);
    if (ec)
        spdlog::warn("showcase.cache: the showcase's scratch folder could not be made error={}", ec.message());
    // Done after the outdated folders are gone, so that only the trees that stay are walked.
    remove_part_files(root, build_folder);
    remove_part_files(root, root / "documents");
    return true;
}

void showcase::cache::clear_all(const fs::path& root)
{
    for (const fs::directory_entry& entry : listing(root)) {
        // The settings are the one thing kept; the documents and the scratch folder go too, and
        // scratch is not made again here.
        if (entry.path().filename() == "settings.json")
            continue;
        // A link to a folder takes the other branch, where the link is removed and the folder it
        // points to is left alone.
        if (is_real_folder(entry))
            remove_folder(root, entry.path());
        else
            remove_file(root, entry.path());
    }
}

std::vector<std::string> showcase::cache::prune_arena(const fs::path& root, std::string_view build,
                                                      std::uint32_t rules, std::string_view arena,
                                                      std::int32_t lowest)
{
    std::vector<std::string> removed;
    for (const fs::directory_entry& entry : listing(arena_folder(root, build, rules, arena))) {
        // Names that are no number are left alone. The lowest revision itself is kept: with a
        // lowest of 5, folders "3" and "4" go and "5" stays.
        auto revision = read_i32(name_text(entry.path()));
        if (!revision || *revision >= lowest)
            continue;
        // This is the key of a revision folder, with four pieces, not an entry key with five. A
        // caller matching it against entries has to treat it as a prefix followed by a slash. It
        // is noted even when the removal below fails.
        removed.push_back(key_of_path(root, entry.path()));
        remove_folder(root, entry.path());
    }
    for (std::int32_t revision : kept_documents(root, arena))
        if (revision < lowest)
            remove_file(root, document_file(root, arena, revision));
    // Directory listings come in no fixed order, so sorting makes the result repeatable.
    std::sort(removed.begin(), removed.end());
    return removed;
}

showcase::ShowcaseIndex showcase::cache::index_from_folders(const fs::path& root, std::string_view build,
                                                            std::uint32_t rules)
{
    ShowcaseIndex index;
    // The three loops step through arena, revision and entry folders. Stray files on the way give
    // empty listings, and whatever does not form an entry key is left out, so the index holds only
    // keys that entry_folder_of_key can turn back into paths.
    for (const auto& arena : listing(rules_folder(root, build, rules)))
        for (const auto& revision : listing(arena.path()))
            for (const auto& entry : listing(revision.path())) {
                std::string key = key_of_path(root, entry.path());
                if (is_entry_key(key))
                    index.entries[key] = IndexEntry{size_on_disk(entry.path()), 0};
            }
    return index;
}

std::vector<std::int32_t> showcase::cache::kept_documents(const fs::path& root, std::string_view arena)
{
    std::vector<std::int32_t> revisions;
    for (const fs::directory_entry& entry : listing(documents_folder(root, arena))) {
        // The raw name is checked rather than repaired, so a name that is not UTF-8 is skipped.
        const std::string name = entry.path().filename().native();
        if (!base::is_valid_utf8(name) || !name.starts_with("document-") || !name.ends_with(".json"))
            continue;
        if (name.size() < 9 + 5)
            continue;
        // 9 is the length of "document-" and 5 that of ".json": "document-12.json" has 16
        // characters, which leaves 2 from position 9, "12".
        std::string_view middle = std::string_view(name).substr(9, name.size() - 9 - 5);
        if (auto revision = read_i32(middle))
            revisions.push_back(*revision);
    }
    return revisions;
}

std::optional<std::int32_t> showcase::cache::latest_document(const fs::path& root, std::string_view arena)
{
    auto revisions = kept_documents(root, arena);
    if (revisions.empty())
        return std::nullopt;
    // Compared as numbers, so 10 comes after 9, which sorting by name would not give.
    return *std::max_element(revisions.begin(), revisions.end());
}

std::uint64_t showcase::cache::size_on_disk(const fs::path& path)
{
    std::error_code ec;
    // Links are not followed here or in the walk below, so they add nothing to the size and cannot
    // lead it in circles.
    auto status = fs::symlink_status(path, ec);
    if (ec)
        return 0;
    if (fs::is_regular_file(status)) {
        auto size = fs::file_size(path, ec);
        return ec ? 0 : size;
    }
    // One folder open at a time, the folders still to list kept by path: a folder that cannot be listed (or whose
    // listing breaks off) adds what was read of it and the walk goes on with the others, and no depth of the tree
    // holds more than one listing open or grows the call stack.
    std::uint64_t total = 0;
    std::vector<fs::path> folders;
    if (fs::is_directory(status))
        folders.push_back(path);
    while (!folders.empty()) {
        fs::path folder = std::move(folders.back());
        folders.pop_back();
        std::error_code list_error;
        fs::directory_iterator it(folder, list_error);
        for (; !list_error && it != fs::directory_iterator(); it.increment(list_error)) {
            std::error_code entry_error;
            auto entry_status = it->symlink_status(entry_error);
            // An entry that vanished since it was listed, or cannot be looked at, is left out and
            // the listing goes on.
            if (entry_error)
                continue;
            if (fs::is_directory(entry_status)) {
                folders.push_back(it->path());
            } else if (fs::is_regular_file(entry_status)) {
                auto size = it->file_size(entry_error);
                if (!entry_error)
                    total = base::saturating_add(total, size);
            }
        }
    }
    return total;
}

std::optional<std::uint32_t> showcase::frame_number(std::string_view name)
{
    if (!name.ends_with(".jpg"))
        return std::nullopt;
    // At least six digits are needed, leading zeros included: "000042.jpg" gives 42 and "42.jpg"
    // nothing. More digits are fine as long as the number fits 32 bits, so "4294967296.jpg" gives
    // nothing.
    std::string_view digits = name.substr(0, name.size() - 4);
    if (digits.size() < 6 || !is_digits(digits))
        return std::nullopt;
    std::uint32_t value = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    return value;
}
