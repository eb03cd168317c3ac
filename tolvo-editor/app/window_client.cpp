#include "tolvo-editor/app/window_client.h"

#include "tolvo-editor/app/choosers.h"
#include "tolvo-editor/app/backend_shell.h"
#include "tolvo-editor/services/backend/exit_save.h"
#include "tolvo-editor/services/workers.h"
#include "tolvo-editor/views/web/panels.h"
#include "tolvo-editor/app/play_frame.h"

#include <spdlog/spdlog.h>

#include <cstddef>
#include <functional>
#include <string>
#include <utility>

namespace editor::app {

namespace {

class ExitSaveWork final : public gui::ClosingWork {
public:
    ExitSaveWork(const App& app, std::unique_ptr<backend::ExitSave> save) : app_(app), save_(std::move(save)) {}
    bool done() const override { return save_->done(); }
    void draw() override { backend::draw_exit_progress(*save_); }

private:
    const App& app_;
    std::unique_ptr<backend::ExitSave> save_;
};

class AppClient final : public gui::FrameClient {
public:
    explicit AppClient(App app) : app_(std::move(app)) {}

    void attach(std::function<void()> wake, std::string window_handle) override
    {
        // Request threads and the sign-in's listener wake the loop when they have an answer; the game-server worker
        // when it has news.
        backend::set_waker(app_.backend, wake);
        // Every worker's job (the map's load, models, imports, requests) ends with a frame to take its answer.
        services::Workers::set_job_end_call(wake);
        app_.wake = wake;
        if (app_.start.handed_starts)
            app_.start.handed_starts->set_wake(wake);
        app_.compile_in_background = true;
        play::game(app_).repaint = std::make_shared<const std::function<void()>>(std::move(wake));
        app_.choosers.window_handle = std::move(window_handle);
    }
    bool close_requested() override { return !app::intercept_close(app_); }
    void files_dropped(const std::vector<std::filesystem::path>& paths) override { open_dropped(app_, paths); }
    void before_frame() override { apply_script_pointer(app_); }
    void frame(gui::FrameHost& host) override { update(app_, host); }
    std::unique_ptr<gui::ClosingWork> begin_closing() override
    {
        stop_taking_starts();
        std::unique_ptr<backend::ExitSave> save = backend::begin_exit_save(
            app_.backend, app_.document.arena, app::open_revision(app_), app::save_source(app_));
        if (!save)
            return nullptr;
        exit_saved_ = save->saved;
        return std::make_unique<ExitSaveWork>(app_, std::move(save));
    }
    void closed() override
    {
        services::Workers::set_job_end_call(nullptr);
        // The window goes: a later start handed over from now on asks it for no frame.
        if (app_.start.handed_starts)
            app_.start.handed_starts->set_wake(nullptr);
        stop_taking_starts();
        backend::settle_unsaved_copy(app_.backend, app_.document.arena, app_.stored.config_dir,
                                     app::open_revision(app_), exit_saved_ && exit_saved_->load());
        on_exit(app_);
    }

private:
    // The editor closes: a later start from now on is told so, as is one that came after the last frame took the
    // starts.
    void stop_taking_starts()
    {
        if (!app_.start.handed_starts)
            return;
        if (const std::size_t left = app_.start.handed_starts->close().size())
            spdlog::info("editor.instance: later starts that came after the last frame were told the editor closes "
                         "count={}",
                         left);
    }

    App app_;
    std::shared_ptr<std::atomic<bool>> exit_saved_; // the last save at exit, when one went out
};

} // namespace

std::unique_ptr<gui::FrameClient> window_client(App app) { return std::make_unique<AppClient>(std::move(app)); }

} // namespace editor::app
