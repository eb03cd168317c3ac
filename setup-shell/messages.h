#pragma once
// The JSON values between the setup page and the window's shell: the start request and the page events coming
// in, the boot reply, views, updates, screens, errors and folder answers going out. Enumerations are snake_case
// strings, variants with data are objects tagged by one member, and an absent value is written as null.
#include "setup-core/flow.h"
#include "setup-core/install.h"
#include "setup-ui/texts.h"

#include "base/json/value.h"
#include "base/result.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace setup::shell {

struct StartRequest {
    Operation operation = Operation::Install;
    std::optional<std::filesystem::path> folder{};
    bool desktop_shortcut = true;
    bool editor = true;
    bool purge = false;
    bool operator==(const StartRequest&) const = default;
};

enum class UiEvent : std::uint8_t { Next, Back, Retry, AskUninstall, Cancel };

struct View {
    Screen screen;
    texts::TextsMap texts;
};

struct ProgressUpdate {
    double target = 0.0;
    std::string phase_text;
    std::optional<std::string> eta_text;
};
struct ViewUpdate {
    View view;
};
using Update = std::variant<ProgressUpdate, ViewUpdate>;

struct BootReply {
    std::string lang;
    texts::TextsMap texts;
    std::optional<std::string> version;
    std::optional<std::string> installed_version;
    std::filesystem::path default_folder;
    std::uint64_t needed_bytes = 0;
    View view;
};

struct FolderReply {
    FolderCheck check;
    texts::TextsMap texts;
};

// The start request from its JSON text: an object (members in any order, unknown ones ignored) or an array of the
// five values in order; the refusal's text names the fault.
base::Result<StartRequest, std::string> read_start_request(const base::json::RawValue& value);
base::Result<UiEvent, std::string> read_ui_event(const base::json::RawValue& value);
FlowInput to_flow_input(UiEvent event);

base::json::Value to_json(const Screen& screen);
base::json::Value to_json(const SetupError& error);
base::json::Value to_json(const View& view);
base::json::Value to_json(const Update& update);
// Fails with "path contains invalid UTF-8 characters" for a folder that cannot be written as text.
base::Result<base::json::Value, std::string> to_json(const BootReply& reply);
base::Result<base::json::Value, std::string> to_json(const FolderReply& reply);
// A path as JSON text, or the refusal for one that is not UTF-8.
base::Result<base::json::Value, std::string> path_json(const std::filesystem::path& path);
std::string text_of(const base::json::Value& value);

} // namespace setup::shell
