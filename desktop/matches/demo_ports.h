#pragma once
// The desktop's ports of the match library and the match pages: the demo reader (the replay converter over a demo
// parser), the CS2 replays folders with the user's downloads folder, and the dialog that picks demo files.
#include "core/matches/library.h"
#include "core/ports/desktop_services.h"
#include "i18n/texts.h"

#include "base/locked.h"

#include "replay/convert/convert.h"

#include "cs2-demo/read.h"

#include "platform/shell/application.h"
#include "platform/shell/dialogs.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace desktop::matches {

// Converts a demo with the replay converter, reading it with `parse`; keeps no state, callable from any thread. A read
// held to less memory than the parser's own budget reads with what `parse_within` makes for that budget (with none,
// as `read`); one the parser refuses for that budget alone says so.
class ConvertingDemoReader : public ::matches::DemoReader {
public:
    using ParseWithin = std::function<replay::convert::DemoReader(std::uint64_t most_memory)>;
    explicit ConvertingDemoReader(replay::convert::DemoReader parse, ParseWithin parse_within = {})
        : parse_(std::move(parse)), parse_within_(std::move(parse_within))
    {
    }
    base::Result<replay::ConvertedMatch, replay::DemoError> read(const std::filesystem::path& demo,
                                                                std::optional<::matches::SteamId> player) override;
    base::Result<replay::ConvertedMatch, replay::DemoError> read_within(const std::filesystem::path& demo,
                                                                       std::optional<::matches::SteamId> player,
                                                                       std::uint64_t most_memory,
                                                                       bool& over_budget) override;

private:
    const replay::convert::DemoReader parse_;
    const ParseWithin parse_within_;
};

// The launcher's parse functions: the CS2 demo reader over a plain demo's file, read in step with the reader's walk,
// and over the unpacked bytes of a packed one; the reader's tables held to `most_memory` at most.
replay::convert::DemoReader demo_parser(std::uint64_t most_memory = cs2_demo::memory_ceiling);

// A CS2 game folder's replays folder: the folder joined with "csgo" and "replays".
std::filesystem::path replays_folder(const std::filesystem::path& game_folder);

// The replays folder of every CS2 install the locator finds (asked once, on the first call, then kept for the
// run), then that of the CS2 folder the player chose when it is none of those (asked on every call, so that a
// folder picked during the run is scanned at once), and the user's downloads folder.
class DesktopReplayFolders : public ::matches::ReplayFolders {
public:
    using Locate = std::function<std::vector<std::filesystem::path>()>;     // install roots
    using Chosen = std::function<std::optional<std::filesystem::path>()>; // the chosen install root, if any
    DesktopReplayFolders(Locate locate, Chosen chosen, std::optional<std::filesystem::path> downloads);
    std::vector<std::filesystem::path> folders() override;
    std::optional<std::filesystem::path> downloads_folder() override { return downloads_; }

private:
    Locate locate_;
    const Chosen chosen_;
    const std::optional<std::filesystem::path> downloads_;
    std::once_flag once_;
    std::vector<std::filesystem::path> folders_;
};

// The user's downloads folder: USERPROFILE's "Downloads" when that variable is set, else XDG_DOWNLOAD_DIR from
// the XDG user-dirs file, else HOME's "Downloads"; none without a home.
std::optional<std::filesystem::path> downloads_folder();

// The open-files dialog of the match pages: several demo files, titled and filtered in the page language, modal to
// the main window when it is open.
class DemoDialog : public ports::DemoDialog {
public:
    using ParentLookup = std::function<std::shared_ptr<platform::shell::Window>()>;
    // The words come from `texts` in the language the `locale` cell names; without them the dialog has no title.
    DemoDialog(platform::shell::Poster poster, platform::shell::Dialogs dialogs, ParentLookup parent,
               std::shared_ptr<i18n::Texts> texts, std::shared_ptr<base::Locked<std::string>> locale);
    // Blocks until the dialog closes; never call it on the GUI thread (it answers nothing there).
    std::vector<std::filesystem::path> pick_demo() override;

private:
    platform::shell::Poster poster_;
    platform::shell::Dialogs dialogs_;
    ParentLookup parent_;
    std::shared_ptr<i18n::Texts> texts_;
    std::shared_ptr<base::Locked<std::string>> locale_;
};

// The dialog's title and filter: in the page language when the texts are at hand, else no title and "CS2".
platform::shell::OpenFilesOptions demo_dialog_options(const i18n::Texts* texts, const std::string& language);

} // namespace desktop::matches
