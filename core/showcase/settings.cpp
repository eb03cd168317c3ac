#include "core/showcase/settings.h"

#include "core/showcase/cache_folders.h"
#include "core/showcase/worker.h"

#include "base/file.h"
#include "base/json/parse.h"
#include "base/saturating.h"

#include <spdlog/spdlog.h>

#include <charconv>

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
        total = base::saturating_add(total, value);
    }
    return total;
}

void showcase::clear_pictures(Showcase& showcase)
{
    // Every answer that switches the build or keeps a document waits until the folder is empty and the index
    // rewritten, and the worker takes no job and its helper is ended while the files go.
    auto ask = showcase.lock_ask();
    {
        auto lock = showcase.lock_state();
        ++showcase.work().holds;
    }
    stop_worker(showcase);
    {
        auto index = showcase.lock_index();
        const auto& folder = showcase.folder();
        std::error_code ec;
        if (folder && fs::is_directory(*folder, ec))
            cache::clear_all(*folder);
        showcase.index() = ShowcaseIndex{};
        if (folder && fs::is_directory(*folder, ec))
            cache::write_index(showcase.index(), *folder);
        // What was drawn, given up or wanted named entries that are gone; a job that runs across the clear sees
        // another generation and records nothing.
        auto lock = showcase.lock_state();
        WorkState& work = showcase.work();
        work.queue.clear();
        ++work.generation;
        work.dead_in_a_row.clear();
        work.troubled_in_a_row.clear();
        work.trouble_count.clear();
        work.wanted.clear();
        work.given_up.clear();
    }
    {
        // The kept documents went with the folder: an arena the registry still called kept would wait for
        // pictures forever instead of fetching its document again.
        auto lock = showcase.lock_registry();
        showcase.registry() = Registry{};
    }
    // The build's folders went too; the next answer lays them out again.
    showcase.build().reset();
    auto lock = showcase.lock_state();
    if (showcase.work().holds > 0)
        --showcase.work().holds;
    showcase.wake().notify_all();
}
