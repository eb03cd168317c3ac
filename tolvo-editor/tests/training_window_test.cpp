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

// The map the zeduvas play on must be installed and line up with them before Import is offered: the dialog never
// closes on an import that is then refused.
TEST_F(TrainingWindow, AMapWarningHoldsTheImportButtonBack)
{
    struct Case {
        const char* name;
        const char* plays_on;
        bool lined_up_check; // a floor check of the plays-on map on which most zeduvas stand
        bool off_check;      // a floor check on which only one of five stands
        const char* warning; // none: Import is offered
    };
    const Case cases[] = {
        {"installed, not checked yet", "de_mirage", false, false, nullptr},
        {"installed and lined up", "de_mirage", true, false, nullptr},
        {"not installed", "de_nuke", false, false, "Nuke isn't in your CS2 install, so the zeduvas can't be checked against it."},
        {"does not line up", "de_mirage", false, true, "This map doesn't line up with Mirage. If it plays on another map, pick it above."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto app = make_app();
        app.game_files.installed_maps = {"de_mirage"};
        editor::app::TrainingImportWindow window;
        editor::maplogic::TrainingMapReading reading;
        for (int i = 0; i < 5; ++i)
            reading.zeduvas.emplace_back().name = "Smoke " + std::to_string(i + 1);
        editor::training::set_training_reading(window.state, std::move(reading));
        window.state.picked_id = "3070";
        window.state.plays_on = c.plays_on;
        if (c.lined_up_check || c.off_check) {
            editor::training::FloorCheck check{"de_mirage", {}};
            for (int i = 0; i < 5; ++i)
                check.zeduvas.push_back({c.lined_up_check || i == 0, {}});
            window.state.floor_check = check;
        }
        ASSERT_TRUE(editor::training::training_import_request(window.state)) << "an import can be built";
        const auto warning = editor::app::plays_on_warning(app, window);
        EXPECT_EQ(warning.value_or(""), c.warning ? c.warning : "");
        bool keep_open = true;
        bool disabled = false;
        const std::string text = drawn_text([&] {
            editor::app::draw_training_import(app, window, keep_open);
            // Nothing follows the Import button when no busy text or error is shown under it.
            disabled = (ImGui::GetCurrentContext()->LastItemData.InFlags & ImGuiItemFlags_Disabled) != 0;
        });
        EXPECT_NE(text.find("Import "), std::string::npos) << text;
        EXPECT_EQ(disabled, c.warning != nullptr) << text;
        if (c.warning) {
            EXPECT_NE(text.find(c.warning), std::string::npos) << text;
        }
    }
}

// The brief's label counts characters, not bytes: 70 accented letters are shown whole, 71 are cut to 69 and "…",
// never inside a letter.
TEST_F(TrainingWindow, TheBriefIsCutByCharacters)
{
    const auto repeated = [](int n) {
        std::string text;
        for (int i = 0; i < n; ++i)
            text += "\u00e9";
        return text;
    };
    for (const int n : {70, 71}) {
        SCOPED_TRACE(n);
        auto app = make_app();
        editor::app::TrainingImportWindow window;
        editor::maplogic::TrainingMapReading reading;
        reading.zeduvas.emplace_back().name = "Window smoke";
        reading.brief = repeated(n);
        editor::training::set_training_reading(window.state, std::move(reading));
        bool keep_open = true;
        const std::string text = drawn_text([&] { editor::app::draw_training_import(app, window, keep_open); });
        const std::string shown = n == 70 ? repeated(70) : repeated(69) + "\u2026";
        EXPECT_NE(text.find("Brief: \u201c" + shown + "\u201d"), std::string::npos) << text;
    }
}

} // namespace
