#include "core/dashboard/editor.h"

#include "web/forms/extract.h"
#include "core/dashboard/forms.h"
#include "core/ports/editor.h"
#include "web/safe_back_path.h"

#pragma GCC diagnostic ignored "-Wmismatched-new-delete" // Asio's coroutine frames under GCC 12, see app.cpp

#include "base/runtime.h"

#include <spdlog/spdlog.h>

#include <algorithm>

namespace {

ports::EditorStart start_editor(const state::AppState& state, const std::optional<std::string>& arena)
{
    return arena ? state.editor->open_arena(*arena) : state.editor->start();
}

// Clears the installing flag however the task ends, also when it is dropped before the job has finished.
struct InstallingFlag {
    explicit InstallingFlag(std::shared_ptr<std::atomic<bool>> flag) : flag(std::move(flag)) {}
    InstallingFlag(const InstallingFlag&) = delete;
    ~InstallingFlag() { clear(); }
    // Once only: a later installation may have set the flag again by the time this task ends.
    void clear()
    {
        if (flag)
            std::exchange(flag, nullptr)->store(false);
    }
    std::shared_ptr<std::atomic<bool>> flag;
};

boost::asio::awaitable<void> install_task(state::AppState state, ports::EditorInstallJob job,
                                          std::optional<std::string> arena)
{
    InstallingFlag installing{state.editor_installing};
    auto installed = co_await state.runtime->run_blocking(std::move(job));
    installing.clear();
    if (!installed) {
        spdlog::warn("editor.install: the arena editor could not be installed error={}",
                     ports::to_string(installed.error()));
        state::set_flash(state, {"launcher-editor-install-failed", false});
        co_return;
    }
    spdlog::info("editor.install: the arena editor is installed");
    auto started = co_await state.runtime->run_blocking([&state, &arena] { return start_editor(state, arena); });
    if (started != ports::EditorStart::Started)
        state::set_flash(state, {"launcher-editor-failed", false});
}

} // namespace

bool routes::editor::is_arena_id(std::string_view text)
{
    return !text.empty() && text.size() <= 64 && std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    });
}

void routes::editor::install_then_open(const state::AppState& state, std::optional<std::string> arena)
{
    state::set_flash(state, {"launcher-editor-installing", false});
    if (state.editor_installing->exchange(true))
        return;
    state.runtime->spawn("editor.install", install_task(state, state.editor->install_job(), std::move(arena)));
}

web::Response routes::editor::open(const state::AppState& state, web::Request& request)
{
    auto form = web::forms::read_form<web::forms::EditorOpenForm>(request);
    if (!form)
        return std::move(form).error();
    std::optional<std::string> arena;
    if (form->arena && is_arena_id(*form->arena))
        arena = *form->arena;

    bool install = state.editor_installing->load();
    if (!install) {
        switch (start_editor(state, arena)) {
        case ports::EditorStart::Started:
            break;
        case ports::EditorStart::NotInstalled:
            install = true;
            break;
        case ports::EditorStart::DidNotStart:
        default:
            state::set_flash(state, {"launcher-editor-failed", false});
            break;
        }
    }
    if (install) {
        if (state.editor->can_install())
            install_then_open(state, std::move(arena));
        else
            state::set_flash(state, {"launcher-editor-missing", false});
    }
    std::optional<std::string> next = form->next ? web::safe_back_path(*form->next) : std::nullopt;
    return web::Response::see_other(next.value_or("/dashboard"));
}
