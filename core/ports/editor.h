#pragma once
// The arena editor program: starting it, and installing it when it is missing.
#include "base/result.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace ports {

// What became of a start of the editor.
enum class EditorStart : std::uint8_t {
    NotInstalled = 0,
    DidNotStart = 1,
    Started = 2,
};

// The launcher knows no place to fetch the editor from.
struct NoEditorPublished {
    std::string to_string() const { return "no editor is published for this launcher"; }
};

// A step of the installation failed: the step's message followed by its causes, each joined by ": ".
struct EditorInstallFailed {
    std::string message;
    std::string to_string() const { return message; }
};

// Why an installation failed.
using EditorInstallError = std::variant<NoEditorPublished, EditorInstallFailed>;

// The failure's sentence, as the logs carry it.
std::string to_string(const EditorInstallError& error);

// An installation, run by calling it on a blocking thread; it ends with success or why it failed.
using EditorInstallJob = std::function<base::Result<void, EditorInstallError>()>;

// An editor that ended with a failure within its first seconds: how it ended ("exit code 1", "signal SIGSEGV") and
// its last line on the standard error, when it wrote one.
struct EditorEnded {
    std::string ending;
    std::optional<std::string> line;
    bool operator==(const EditorEnded&) const = default;
};

class Editor {
public:
    virtual ~Editor() = default;
    virtual EditorStart start() = 0;
    // "--import-demo <demo>" with "--round", "--as" and "--grenade" each when given.
    virtual EditorStart start_import(const std::filesystem::path& demo, std::optional<std::uint32_t> round,
                                     std::optional<std::uint64_t> player, std::optional<std::uint32_t> grenade) = 0;
    // "--open-arena <id>".
    virtual EditorStart open_arena(std::string_view arena_id) = 0;
    // Whether install_job() can do real work (both delivery settings are present).
    virtual bool can_install() = 0;
    virtual EditorInstallJob install_job() = 0;
    // The last editor started here that ended with a failure within its first seconds, once: a second call gives
    // nothing until another one does.
    virtual std::optional<EditorEnded> take_ended() { return std::nullopt; }
    // True while an editor started moments ago may still end that way, so that the pages ask again soon.
    virtual bool watching() { return false; }
};

// The installation of a launcher that has no desktop's editor port: it fails at once with "this launcher cannot
// install the editor", writing and starting nothing.
inline EditorInstallJob unavailable_editor_install()
{
    return [] {
        return base::Result<void, EditorInstallError>(
            base::unexpected(EditorInstallFailed{"this launcher cannot install the editor"}));
    };
}

// Without a desktop: nothing starts, nothing can be installed.
class NoEditor : public Editor {
public:
    EditorStart start() override { return EditorStart::NotInstalled; }
    EditorStart start_import(const std::filesystem::path&, std::optional<std::uint32_t>, std::optional<std::uint64_t>,
                             std::optional<std::uint32_t>) override
    {
        return EditorStart::NotInstalled;
    }
    EditorStart open_arena(std::string_view) override { return EditorStart::NotInstalled; }
    bool can_install() override { return false; }
    EditorInstallJob install_job() override { return unavailable_editor_install(); }
};

} // namespace ports
