#include "cs2-local-server/play/repair.h"

#include "cs2-local-server/feed/release.h"
#include "cs2-local-server/lock.h"
#include "cs2-local-server/play/game_layer.h"

#include "cs2-local-server/layer.h"

#include "base/overloaded.h"

#include <cerrno>
#include <chrono>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;
namespace play = local_server::play;

base::Result<void, base::IoError> play::reset_home(const fs::path& home)
{
    auto lock = lock::lock_downloads(home, std::chrono::seconds(5));
    if (!lock)
        return base::unexpected(std::visit(base::Overloaded{
                                               [&](const lock::Busy&) {
                                                   return base::IoError{"lock", home / "downloads.lock",
                                                       std::make_error_code(std::errc::device_or_resource_busy)};
                                               },
                                               [](const base::IoError& error) { return error; },
                                           },
            lock.error()));
    // The add-ons go, but the newest release ever installed stays known, so the reinstallation never takes an older
    // one from the feed.
    TRY(feed::record_installed(Layer::Windows, home));
    TRY(drop_game_layer(home));
    // Everything in the addons folder goes except the record of the newest release, which is the point of raising
    // it first.
    std::error_code error;
    auto addons = home / "addons";
    if (fs::symlink_status(addons, error).type() == fs::file_type::directory) {
        std::vector<fs::path> entries;
        for (auto it = fs::directory_iterator(addons, error); !error && it != fs::directory_iterator(); it.increment(error))
            entries.push_back(it->path());
        if (error)
            return base::unexpected(base::IoError{"list", addons, error});
        for (const auto& entry : entries) {
            std::error_code kind_error;
            if (entry.filename() == "installed"
                && fs::symlink_status(entry, kind_error).type() == fs::file_type::regular)
                continue;
            TRY(remove_tree(entry));
        }
    } else {
        TRY(remove_tree(addons));
    }
    TRY(remove_tree(home / "downloads"));
    return {};
}
