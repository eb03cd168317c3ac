#include "core/showcase/settings.h"

#include "core/showcase/cache_folders.h"
#include "core/showcase/worker.h"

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
