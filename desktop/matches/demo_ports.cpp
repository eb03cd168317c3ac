/*
 * Connects the match library to the demo converter, the folders that may hold replays and the
 * system's file dialog. Reading goes through convert_demo with a parser that may carry a memory
 * budget. The folder search runs once and is kept, while the folder picked by hand is asked for on
 * each call. The dialog is posted to the GUI thread while the calling thread waits on a promise
 * for the chosen files.
 */
#include "desktop/matches/demo_ports.h"

#include "cs2-assets/discovery.h"
#include "cs2-demo/read.h"

#include "i18n/localizer.h"
#include "i18n/texts.h"

#include "platform/env.h"
#include "platform/known_folders.h"

#include <spdlog/spdlog.h>

#include <cstdlib>
#include <future>

namespace fs = std::filesystem;

base::Result<replay::ConvertedMatch, replay::DemoError> desktop::matches::ConvertingDemoReader::read(
    const fs::path& demo, std::optional<::matches::SteamId> player)
{
    // The flag goes along with the id because 0 stands in for a missing player and could not be
    // told from an id by itself.
    return replay::convert::convert_demo(demo, player.has_value(), player.value_or(0), parse_);
}

base::Result<replay::ConvertedMatch, replay::DemoError> desktop::matches::ConvertingDemoReader::read_within(
    const fs::path& demo, std::optional<::matches::SteamId> player, std::uint64_t most_memory, bool& over_budget)
{
    // Reset first, so the caller never sees an old value, whichever way the call returns. Without
    // a budgeted parser, or with a budget at or above the ceiling, the ordinary read does the work
    // and the flag stays false.
    over_budget = false;
    if (!parse_within_ || most_memory >= cs2_demo::memory_ceiling)
        return read(demo, player);
    auto read = replay::convert::convert_demo(demo, player.has_value(), player.value_or(0), parse_within_(most_memory));
    // The budget's refusal names the budget first; the demo's own budget may still take it, when it is larger.
    if (!read)
        if (const auto* unreadable = std::get_if<replay::demo_error::Unreadable>(&read.error()))
            over_budget = unreadable->text.rfind(cs2_demo::memory_budget_name, 0) == 0;
    return read;
}

replay::convert::DemoReader desktop::matches::demo_parser(std::uint64_t most_memory)
{
    // Both readers copy the budget, so they stay valid after this call returns.
    return {[most_memory](std::vector<std::uint8_t> bytes) {
                return cs2_demo::read_bytes(std::move(bytes), {}, most_memory);
            },
            [most_memory](const fs::path& demo) { return cs2_demo::read_file(demo, {}, most_memory); }};
}

fs::path desktop::matches::replays_folder(const fs::path& game_folder)
{
    return game_folder / "csgo" / "replays";
}

desktop::matches::DesktopReplayFolders::DesktopReplayFolders(Locate locate, Chosen chosen,
                                                            std::optional<fs::path> downloads)
    : locate_(std::move(locate)), chosen_(std::move(chosen)), downloads_(std::move(downloads))
{
}

std::vector<fs::path> desktop::matches::DesktopReplayFolders::folders()
{
    // The search waits for the first call, and threads that arrive meanwhile wait for its end.
    // After that folders_ is only read here, so copying it needs no lock.
    std::call_once(once_, [this] {
        for (const fs::path& root : locate_())
            folders_.push_back(replays_folder(assets::game_folder(root)));
    });
    std::vector<fs::path> folders = folders_;
    auto root = chosen_ ? chosen_() : std::nullopt;
    if (!root)
        return folders;
    // A folder picked by hand is often the install the search found, named another way (a link, a trailing "/").
    fs::path chosen = replays_folder(assets::game_folder(*root));
    std::error_code ec;
    // weakly_canonical resolves links and also takes a path whose last parts do not exist, such as
    // a replays folder not made yet. If it fails, only the spelling is tidied. The found folders
    // get the same treatment below, so like is compared with like.
    fs::path plain = fs::weakly_canonical(chosen, ec);
    if (ec)
        plain = chosen.lexically_normal();
    for (const fs::path& folder : folders) {
        fs::path found = fs::weakly_canonical(folder, ec);
        if (ec)
            found = folder.lexically_normal();
        if (assets::same_path(found, plain))
            return folders;
    }
    // The folder is added as it was picked, not in its resolved form, and comes after the found
    // ones.
    folders.push_back(std::move(chosen));
    return folders;
}

namespace {

// A folder that is no absolute path here would lie below the launcher's working folder.
std::optional<fs::path> variable(const char* name)
{
    return platform::folder_env_var(name);
}

} // namespace

std::optional<fs::path> desktop::matches::downloads_folder()
{
    // USERPROFILE wins when both variables are set. The XDG folder is asked for only once HOME is
    // known, and HOME's own "Downloads" is the last resort.
    if (auto profile = variable("USERPROFILE"))
        return *profile / "Downloads";
    auto home = variable("HOME");
    if (!home)
        return std::nullopt;
    if (auto xdg = platform::xdg_user_dir("XDG_DOWNLOAD_DIR"))
        return xdg;
    return *home / "Downloads";
}

desktop::matches::DemoDialog::DemoDialog(platform::shell::Poster poster, platform::shell::Dialogs dialogs,
                                         ParentLookup parent, std::shared_ptr<i18n::Texts> texts,
                                         std::shared_ptr<base::Locked<std::string>> locale)
    : poster_(std::move(poster))
    , dialogs_(std::move(dialogs))
    , parent_(std::move(parent))
    , texts_(std::move(texts))
    , locale_(std::move(locale))
{
}

platform::shell::OpenFilesOptions desktop::matches::demo_dialog_options(const i18n::Texts* texts,
                                                                       const std::string& language)
{
    platform::shell::OpenFilesOptions options;
    options.multiple = true;
    const std::vector<std::string> extensions = {"dem", "dem.zst", "dem.gz", "dem.bz2"};
    // Without texts the dialog still opens, with a fixed filter name and no title set.
    if (texts) {
        auto registry = i18n::texts::current_texts(*texts);
        auto localizer = i18n::texts::localizer_for(*registry, language);
        options.title = i18n::localizer::text(*localizer, "matches-dialog-title");
        options.filters.push_back({i18n::localizer::text(*localizer, "matches-dialog-filter"), extensions});
    } else {
        options.filters.push_back({"CS2", extensions});
    }
    return options;
}

std::vector<fs::path> desktop::matches::DemoDialog::pick_demo()
{
    if (poster_.on_gui_thread()) {
        spdlog::error("matches.dialog: the demo dialog was asked for on the GUI thread, which it would block");
        return {};
    }
    // Dropped unanswered when the application ends first: the promise then breaks instead of waiting forever.
    auto answer = std::make_shared<std::promise<std::vector<fs::path>>>();
    auto future = answer->get_future();
    // Capturing this is sound because the caller stays inside pick_demo until the promise is
    // answered or broken. The language is read when the dialog opens, on the GUI thread.
    poster_.post([this, answer] {
        std::string language = locale_ ? *locale_->lock() : std::string();
        platform::shell::OpenFilesOptions options = demo_dialog_options(texts_.get(), language);
        options.parent = parent_ ? parent_() : nullptr;
        dialogs_.pick_files(std::move(options),
                            [answer](std::vector<fs::path> chosen) { answer->set_value(std::move(chosen)); });
    });
    // This thread must give up its share of the promise: while it held one, a dropped task or
    // callback could not break the promise, and get() would wait forever. A broken promise ends as
    // an empty list.
    answer.reset();
    try {
        return future.get();
    } catch (const std::future_error&) {
        return {};
    }
}
