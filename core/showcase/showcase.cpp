/*
 * Builds the showcase over its two ports and settles the starting render switch. new_showcase
 * derives the folder and wraps the object in a shared pointer, the constructor reads the switch
 * from that folder, and destruction lets go of the worker thread without waiting for it.
 */
#include "core/showcase/showcase.h"

#include "core/showcase/cache_folders.h"
#include "core/showcase/worker.h"

#include "base/file.h"
#include "base/json/parse.h"

namespace {

bool read_render_setting(const std::filesystem::path& folder)
{
    // The file holds one flag; anything much longer is not the launcher's and leaves the switch on.
    constexpr std::uintmax_t settings_limit = 64 * 1024;
    auto text = base::read_file(folder / "settings.json", settings_limit);
    if (!text)
        return true;
    auto document = base::json::parse(*text);
    if (!document || !document->root().is_object())
        return true;
    const base::json::RawValue* render = document->root().find("render");
    if (render == nullptr)
        return true;
    // A member of another type counts as absent, so {"render":0} leaves the switch on.
    return render->is_boolean() ? render->boolean() : true;
}

} // namespace

showcase::Showcase::Showcase(std::shared_ptr<ports::RenderHelper> helper_port,
                             std::shared_ptr<ports::GameWatch> game_watch, std::optional<std::filesystem::path> folder)
    : helper_port_(std::move(helper_port)), game_watch_(std::move(game_watch)), folder_(std::move(folder))
{
    if (folder_)
        render_ = read_render_setting(*folder_);
}

showcase::Showcase::~Showcase()
{
    // Destroying a std::thread that is still joinable calls std::terminate, and a worker that
    // drops the last reference runs this itself and cannot join itself.
    if (worker_.joinable())
        worker_.detach();
}

void showcase::Showcase::stop_work()
{
    stop_worker(*this);
}

std::shared_ptr<showcase::Showcase> showcase::new_showcase(std::shared_ptr<ports::RenderHelper> helper_port,
                                                           std::shared_ptr<ports::GameWatch> game_watch,
                                                           const std::optional<std::filesystem::path>& data_folder)
{
    std::optional<std::filesystem::path> folder;
    if (data_folder)
        folder = *data_folder / "showcase";
    return std::make_shared<Showcase>(std::move(helper_port), std::move(game_watch), std::move(folder));
}
