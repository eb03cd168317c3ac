// The training-map import window's Import row: while the last import is still under way the button gives way to
// what it waits for.
#include "tolvo-editor/app/training_window.h"
#include "tolvo-editor/tests/headless_gui.h"
#include "tolvo-editor/tests/web_state_setup.h"

#include <gtest/gtest.h>

namespace {

using editor::backend::ImportBatch;
using editor::backend::ImportResult;
using editor::testing::make_app;

class TrainingWindow : public editor::testing::HeadlessGui {};

TEST_F(TrainingWindow, TheImportRowSaysWhatTheLastImportStillWaitsFor)
{
    struct Case {
        const char* name;
        void (*busy)(editor::app::App&);
        const char* text; // none: the row shows no busy text
    };
    const Case cases[] = {
        {"nothing under way", [](editor::app::App&) {}, nullptr},
        {"saving", [](editor::app::App& app) { editor::backend::set_import_batch(app.backend, ImportBatch{}); },
         "Still saving the last import…"},
        {"waiting for its map",
         [](editor::app::App& app) { editor::backend::set_import_waiting_map(app.backend, ImportResult{}); },
         "Still loading the map for the last import…"},
        {"waiting for the account",
         [](editor::app::App& app) { editor::backend::set_import_waiting_account(app.backend, ImportResult{}); },
         "The last import is waiting for your account…"},
        // Saving comes first when the last import is both saving and waiting.
        {"saving and waiting",
         [](editor::app::App& app) {
             editor::backend::set_import_batch(app.backend, ImportBatch{});
             editor::backend::set_import_waiting_account(app.backend, ImportResult{});
         },
         "Still saving the last import…"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto app = make_app();
        editor::app::TrainingImportWindow window;
        editor::maplogic::TrainingMapReading reading;
        reading.zeduvas.emplace_back().name = "Window smoke";
        editor::training::set_training_reading(window.state, std::move(reading));
        c.busy(app);
        bool keep_open = true;
        const std::string text = drawn_text([&] { editor::app::draw_training_import(app, window, keep_open); });
        EXPECT_NE(text.find("Import"), std::string::npos) << text;
        for (const char* busy : {"Still saving the last import…", "Still loading the map for the last import…",
                                 "The last import is waiting for your account…"})
            EXPECT_EQ(text.find(busy) != std::string::npos, c.text && std::string_view(c.text) == busy)
                << busy << "\n" << text;
        EXPECT_TRUE(keep_open);
    }
}

} // namespace
