#include "core/showcase/settings.h"

#include "core/showcase/cache_folders.h"
#include "core/showcase/worker.h"

#include "base/file.h"
#include "base/json/parse.h"

#include <spdlog/spdlog.h>

#include <charconv>
#include <limits>

namespace fs = std::filesystem;

base::Result<void, base::IoError> showcase::write_setting(Showcase& showcase, bool on)
{
    {
        auto lock = showcase.lock_state();
        showcase.set_render_on(on);
        if (!on)
            showcase.work().queue.clear();
        showcase.wake().notify_all();
    }
    if (!on)
        stop_worker(showcase);
    const auto& folder = showcase.folder();
    if (!folder)
        return {};
    std::error_code ec;
    fs::create_directories(*folder, ec);
    if (ec)
        return base::unexpected(base::IoError{"create folder", *folder, ec});
    return cache::write_file_atomically(*folder / "settings.json",
                                        on ? R"({"render":true})" : R"({"render":false})");
}

std::uint64_t showcase::pictures_size(const Showcase& showcase)
{
    const auto& folder = showcase.folder();
    if (!folder)
        return 0;
    auto text = base::read_file(*folder / "index.json");
    if (!text)
        return 0;
    auto document = base::json::parse(*text);
    if (!document || !document->root().is_object())
        return 0;
    const base::json::RawValue* entries = document->root().find("entries");
    if (entries == nullptr || !entries->is_object())
        return 0;
    std::uint64_t total = 0;
    for (const auto& entry : entries->members()) {
        if (!entry.value.is_object())
            continue;
        const base::json::RawValue* bytes = entry.value.find("bytes");
        if (bytes == nullptr || !bytes->is_number())
            continue;
        std::uint64_t value = 0;
        auto number = bytes->number_text();
        auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
        if (error != std::errc() || end != number.data() + number.size())
            continue;
        total = value > std::numeric_limits<std::uint64_t>::max() - total ? std::numeric_limits<std::uint64_t>::max()
                                                                          : total + value;
    }
    return total;
}

void showcase::clear_pictures(Showcase& showcase)
{
    const auto& folder = showcase.folder();
    if (!folder)
        return;
    std::error_code ec;
    if (!fs::is_directory(*folder, ec))
        return;
    // The worker takes no job and its helper is ended while the files go, and the index it keeps in memory is
    // emptied with them, so that no later write brings the cleared entries back.
    {
        auto lock = showcase.lock_state();
        ++showcase.work().holds;
    }
    stop_worker(showcase);
    cache::clear_all(*folder);
    {
        auto lock = showcase.lock_index();
        showcase.index() = ShowcaseIndex{};
        cache::write_index(showcase.index(), *folder);
    }
    auto lock = showcase.lock_state();
    --showcase.work().holds;
    showcase.wake().notify_all();
}
