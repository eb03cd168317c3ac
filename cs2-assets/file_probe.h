#pragma once
// How the install search sees the computer: a file probe and an environment source, so that tests can lay out any
// Steam folders they like. RealFiles and ProcessEnv are the real ones.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace assets {

class FileProbe {
public:
    virtual ~FileProbe() = default;
    // The path is a file once links are followed; a folder or a dangling link is not.
    virtual bool is_file(const std::filesystem::path& path) const = 0;
    // The path is a folder once links are followed.
    virtual bool is_dir(const std::filesystem::path& path) const = 0;
    // The whole file as UTF-8 text when it is a regular file of at most `limit` bytes; nothing otherwise. A file that
    // is there but refused (a pipe, a device, one past the limit, one that is not UTF-8) is logged with the reason,
    // and refused at once: another local user can make a shared library's files a FIFO or a link to /dev/zero.
    virtual std::optional<std::string> read_text(const std::filesystem::path& path, std::uintmax_t limit) const = 0;
    // The canonical absolute form (links resolved), or the path unchanged when that fails.
    virtual std::filesystem::path canonical(const std::filesystem::path& path) const = 0;
    // The full paths of the folder's first `most` entries in the order the OS lists them; empty when it cannot be
    // opened. A folder of others' making may hold any number.
    virtual std::vector<std::filesystem::path> list_dir(const std::filesystem::path& path, std::size_t most) const = 0;
    // Steam's folder as the Windows registry gives it; nothing where there is no registry tool.
    virtual std::optional<std::filesystem::path> steam_path_from_registry() const = 0;
};

class RealFiles : public FileProbe {
public:
    bool is_file(const std::filesystem::path& path) const override;
    bool is_dir(const std::filesystem::path& path) const override;
    std::optional<std::string> read_text(const std::filesystem::path& path, std::uintmax_t limit) const override;
    std::filesystem::path canonical(const std::filesystem::path& path) const override;
    std::vector<std::filesystem::path> list_dir(const std::filesystem::path& path, std::size_t most) const override;
    std::optional<std::filesystem::path> steam_path_from_registry() const override;
};

class EnvSource {
public:
    virtual ~EnvSource() = default;
    // The variable's value; nothing when it is unset or not valid UTF-8.
    virtual std::optional<std::string> var(std::string_view name) const = 0;
};

class ProcessEnv : public EnvSource {
public:
    std::optional<std::string> var(std::string_view name) const override;
};

// The value the registry tool printed for a query: the first line holding "REG_SZ", the text after it up to the
// next "REG_SZ" or the line end, trimmed, with "/" made "\". Nothing when no line holds "REG_SZ".
std::optional<std::string> registry_value_of(std::string_view output);

// The most of an answer of the registry tool that is read (it prints a few lines), and the time it is given to end.
inline constexpr std::size_t max_registry_answer_bytes = 65536;
inline constexpr std::chrono::milliseconds registry_answer_time{5000};

// Steam's folder from the registry, asking the registry tool `reg` found on PATH for each of Steam's three keys in
// turn; nothing when the tool cannot be started, answers past `max_registry_answer_bytes` or does not end within
// `answer_time` (it is then ended and not asked again), or no key names an existing folder.
std::optional<std::filesystem::path> steam_path_from_registry();
std::optional<std::filesystem::path> steam_path_from_registry(std::chrono::milliseconds answer_time);

} // namespace assets
