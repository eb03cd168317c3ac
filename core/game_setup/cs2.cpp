#include "core/game_setup/cs2.h"

#include "core/game_setup/cs2_view.h"
#include "core/game_setup/templates/setup_cs2.h"
#include "web/forms/extract.h"
#include "core/game_setup/forms.h"
#include "core/page/render.h"

#include "base/utf8.h"
#include "core/ports/browser.h"
#include "core/ports/cs2.h"

#include <spdlog/spdlog.h>

#include <exception>

namespace {

constexpr const char* page_path = "/setup/cs2";
constexpr const char* not_cs2 = "setup-cs2-not-cs2";

// The first found ready folder whose text is exactly `root`, when the check still takes it. Only folders that the
// search itself found ready can be chosen by text; any other folder goes through the dialog.
std::optional<std::filesystem::path> found_folder(const state::AppState& state, const std::string& root)
{
    ports::Cs2Search search = state.cs2->look();
    if (search.outcome != ports::Cs2Outcome::Ready)
        return std::nullopt;
    for (const auto& folder : search.folders) {
        if (routes::setup::cs2::folder_text(folder) != root)
            continue;
        auto checked = state.cs2->check_folder(folder);
        if (!checked)
            return std::nullopt;
        return std::move(*checked);
    }
    return std::nullopt;
}

} // namespace

std::string routes::setup::cs2::folder_text(const std::filesystem::path& folder)
{
    return base::utf8_replace_invalid(folder.native());
}

web::Response routes::setup::cs2::show_page(const state::AppState& state, web::Request& request)
{
    auto loaded = web::page::render_page(state, request);
    if (!loaded)
        return web::into_response(std::move(loaded.error()));
    ports::Cs2Search search = state.cs2->look();
    Cs2Page page{std::move(loaded->frame), static_cast<std::uint8_t>(search.outcome), {}, {}};
    // The set-up starts again from its first step: the player learns why, and where the old file is.
    if (auto aside = state.setup->current().broken_file_kept_as)
        page.kept_aside = folder_text(*aside);
    // While Steam updates CS2 the page only waits; its folders are not offered.
    if (search.outcome == ports::Cs2Outcome::Ready)
        for (const auto& folder : search.folders)
            page.folders.push_back(folder_text(folder));
    return web::page::render_answer(game_setup::templates::render_setup_cs2, page);
}

web::Response routes::setup::cs2::choose_found(const state::AppState& state, web::Request& request)
{
    auto form = web::forms::read_form<web::forms::Cs2FolderForm>(request);
    if (!form)
        return std::move(form.error());
    auto folder = found_folder(state, form->root);
    if (!folder) {
        state::set_flash(state, {not_cs2, false});
        return web::Response::see_other(page_path);
    }
    return web::Response::see_other(save_cs2_folder(state, *folder) ? "/setup" : page_path);
}

namespace {

routes::setup::cs2::PickOutcome pick_and_check(const state::AppState& state)
{
    using routes::setup::cs2::PickOutcome;
    // The dialog logs its own closing.
    auto picked = state.folder_dialog->pick_folder();
    if (!picked)
        return PickOutcome::Cancelled;
    auto checked = state.cs2->check_folder(*picked);
    if (!checked) {
        spdlog::info("setup.cs2: the folder was refused code=not_cs2 problem={}", ports::problem_name(checked.error()));
        state::set_flash(state, {not_cs2, false});
        return PickOutcome::Failed;
    }
    return routes::setup::cs2::save_cs2_folder(state, *picked) ? PickOutcome::Saved : PickOutcome::Failed;
}

} // namespace

base::Result<routes::setup::cs2::PickOutcome, web::WebError> routes::setup::cs2::pick_and_save(
    const state::AppState& state)
{
    // A port that breaks must not take the connection down with it: the page gets the unexpected error.
    try {
        return pick_and_check(state);
    } catch (const std::exception& error) {
        spdlog::error("a blocking task of a port failed error={}", error.what());
        return base::unexpected(web::WebError(web::Unexpected{}));
    }
}

web::Response routes::setup::cs2::pick(const state::AppState& state, web::Request&)
{
    auto outcome = pick_and_save(state);
    if (!outcome)
        return web::into_response(std::move(outcome.error()));
    return web::Response::see_other(*outcome == PickOutcome::Saved ? "/setup" : page_path);
}

web::Response routes::setup::cs2::install(const state::AppState& state, web::Request&)
{
    if (auto opened = state.browser->install_cs2(); !opened) {
        spdlog::warn("setup.cs2: failed to open the Steam install link error={}", ports::to_string(opened.error()));
        state::set_flash(state, {"launcher-browser-failed", false});
    }
    return web::Response::see_other(page_path);
}

bool routes::setup::cs2::save_cs2_folder(const state::AppState& state, const std::filesystem::path& folder)
{
    if (auto saved = state.setup->save_cs2_root(folder); !saved) {
        spdlog::warn("setup.cs2: the setup file could not be written code=write_denied error={}",
                     ports::to_string(saved.error()));
        state::set_flash(state, {"server-error-write-denied", false});
        return false;
    }
    return true;
}
