// The frame's layout, the modal host and the toast on a headless GUI context: fonts built, input set directly, no
// window.
#include "tolvo-editor/tests/headless_gui.h"

#include "tolvo-editor/app/preview_host.h"
#include "tolvo-editor/app/validation.h"
#include "tolvo-editor/script.h"
#include "tolvo-editor/document/edit.h"
#include "tolvo-editor/views/preview/preview.h"
#include "tolvo-editor/views/botview/bot_view.h"
#include "tolvo-editor/views/world/view_state.h"
#include "tolvo-editor/document/derived_rebuild.h"
#include "tolvo-editor/services/backend/backend.h"
#include "arena-format/json/access.h"

#include "base/json/parse.h"
#include "base/json/readers.h"

#include <algorithm>
#include <thread>

namespace {

using editor::testing::FakeHost;
using editor::testing::make_app;
using namespace std::chrono_literals;

class Panels : public editor::testing::HeadlessGui {};

TEST_F(Panels, TheCs2PromptStandsInForTheWindow)
{
    auto app = make_app();
    frame(app);
    EXPECT_TRUE(shown("setup"));
    EXPECT_FALSE(shown("menubar"));

    app.game_files.cs2_notice.reset();
    frame(app);
    EXPECT_TRUE(shown("menubar"));
    EXPECT_TRUE(shown("status"));
    EXPECT_TRUE(shown("tools"));
    EXPECT_FALSE(shown("setup"));
    // The central view is what the four bars and the two dock panels of the default layout leave.
    EXPECT_EQ(app.camera.width, 1440 - 44 - 270 - 340);
    EXPECT_EQ(app.camera.height, 900 - 34 - 32 - 24);
}

TEST_F(Panels, AToastIsDrawnAndAsksForARepaint)
{
    auto app = make_app();
    editor::app::show_toast(app, "Saved.", 4, editor::ToastKind::Success);
    auto host = frame(app);
    EXPECT_TRUE(shown("toast"));
    EXPECT_EQ(host.repaint, 250ms);
    app.toast->expires_at = std::chrono::steady_clock::now() - 1ms;
    host = frame(app);
    EXPECT_FALSE(app.toast);
    EXPECT_FALSE(shown("toast"));
    EXPECT_EQ(host.repaint, 1000ms); // idle: the window waits for input or a wake-up
}

// An edit of a zeduva's throw leaves its recorded flight out when the edit becomes an undo step; an edit of its
// name keeps it.
TEST_F(Panels, AThrowChangedSinceItsFlightWasRecordedLosesTheFlight)
{
    auto app = make_app();
    auto raw = base::json::parse(R"({"Zeduvas":[
        {"Id":"l1","Name":"Window","ThrowYaw":10,"Flight":{"Points":[[0,0,0]]}},
        {"Id":"l2","ThrowYaw":20,"Flight":{"Points":[[1,1,1]]}}]})").value();
    editor::app::replace_document(app, base::json::read_json_value(raw.root()).value());
    auto zeduva = [&](std::size_t i) -> base::json::Object& {
        return *app.document.arena.get_if<base::json::Object>()->find("Zeduvas")->get_if<base::json::Array>()->at(i)
                    .get_if<base::json::Object>();
    };
    {
        auto edit = editor::begin_edit(app.document, "Change zeduvas");
        edit.written();
        zeduva(0).insert_or_assign("Name", base::json::Value("Window smoke"));
        zeduva(1).insert_or_assign("ThrowYaw", base::json::Value(25.0));
    }
    frame(app);
    EXPECT_NE(zeduva(0).find("Flight"), nullptr);
    EXPECT_EQ(zeduva(1).find("Flight"), nullptr);
    EXPECT_EQ(app.document.revision, app.document.recorded_revision);
}

TEST_F(Panels, TheModalStaysOpenUntilEscape)
{
    auto app = make_app();
    app.game_files.cs2_notice.reset();
    app.modal = editor::app::AboutModal{};
    frame(app);
    frame(app);
    ASSERT_TRUE(app.modal);
    EXPECT_TRUE(std::holds_alternative<editor::app::AboutModal>(*app.modal));
    EXPECT_TRUE(popup_open());

    press_for_one_frame(app, escape_key);
    EXPECT_FALSE(app.modal);
    frame(app);
    EXPECT_FALSE(popup_open());
}

TEST_F(Panels, TheAboutBoxTellsTheMapAndTheInstall)
{
    auto app = make_app();
    app.loaded_map.map_status = editor::app::MapLoading{"Reading the world", 0.5f};
    auto about = [&] {
        return drawn_text([&] {
            bool keep_open = true;
            std::optional<editor::app::Modal> put_back;
            editor::app::show_modal(editor::app::AboutModal{}, keep_open, app, put_back);
            EXPECT_TRUE(put_back);
        });
    };
    std::string text = about();
    EXPECT_NE(text.find("Marrowfin: Arena Editor"), std::string::npos) << text;
    EXPECT_NE(text.find("No map loaded."), std::string::npos) << text;
    EXPECT_NE(text.find("Version 0.1.0"), std::string::npos) << text;
    EXPECT_EQ(text.find("CS2: "), std::string::npos) << text;

    app.loaded_map.map_status = editor::app::MapLoaded{123456, 0, 512, 2.46f};
    app.game_files.cs2_install = editor::app::Cs2Install{"/games/cs2", 0};
    text = about();
    EXPECT_NE(text.find("Map built from your CS2 install in 2.5 s, 123456 triangles."), std::string::npos) << text;
    EXPECT_NE(text.find("CS2: /games/cs2"), std::string::npos) << text;
}

TEST_F(Panels, ABackdropClickClosesTheAboutBox)
{
    auto app = make_app();
    app.game_files.cs2_notice.reset();
    app.modal = editor::app::AboutModal{};
    frame(app);
    click(app, ImVec2(20, 450)); // far left of the centred dialog
    EXPECT_FALSE(app.modal);
}

TEST_F(Panels, TheFloatingWindowsFollowTheirSwitches)
{
    auto app = make_app();
    app.game_files.cs2_notice.reset();
    app.windows.events_open = true;
    app.checks.problems_open = true;
    frame(app);
    EXPECT_TRUE(shown("Events###events_window"));
    EXPECT_TRUE(shown("Problems###problems_window"));
    EXPECT_FALSE(shown("Arena settings###arena_settings_window"));
    app.windows.events_open = false;
    app.windows.arena_settings_section = 2;
    frame(app);
    EXPECT_FALSE(shown("Events###events_window"));
    EXPECT_TRUE(shown("Arena settings###arena_settings_window"));
}

TEST_F(Panels, TheTimelineStripIsLaidOutWithinItsRangeInThePanelsGrey)
{
    auto app = make_app();
    app.game_files.cs2_notice.reset();
    app.settings.timeline_open = true;
    // (kept height, height laid out and kept after the frame): the display leaves 810 under the bars.
    const std::vector<std::pair<float, float>> cases = {{100, 140}, {260, 260}, {700, 700}, {900, 700}};
    for (const auto& [kept, laid_out] : cases) {
        app.settings.timeline_height = kept;
        frame(app);
        const ImGuiWindow* strip = ImGui::FindWindowByName("timeline");
        ASSERT_TRUE(strip && strip->Active) << kept;
        EXPECT_EQ(strip->Size.y, laid_out) << kept;
        EXPECT_EQ(app.settings.timeline_height, laid_out) << kept;
        EXPECT_EQ(app.camera.height, 900 - 34 - 32 - 24 - laid_out) << kept;
        // The strip is filled like the dock's panels, its rows kept off its edges.
        ASSERT_FALSE(strip->DrawList->VtxBuffer.empty());
        EXPECT_EQ(strip->DrawList->VtxBuffer[0].col, IM_COL32(44, 44, 44, 255)) << kept;
        EXPECT_EQ(strip->WindowPadding.x, 6) << kept;
        EXPECT_EQ(strip->WindowPadding.y, 2) << kept;
    }
}

// The Problems window keeps to the bottom-right corner and is as tall as its rows and the draft note, however small
// it was when it was last shown (a size kept from an arena without problems, say): nothing of it is cut off or
// hidden behind a scroll bar, and its foot stays 34 points above the window's bottom edge.
TEST_F(Panels, TheProblemsWindowHoldsItsRowsAndTheNoteAtTheCorner)
{
    auto app = make_app();
    app.game_files.cs2_notice.reset();
    app.checks.problems_open = true;
    frame(app);
    ASSERT_TRUE(editor::validate::has_errors(app.checks.problems));
    ImGui::SetWindowPos("Problems###problems_window", ImVec2(600, 700));
    ImGui::SetWindowSize("Problems###problems_window", ImVec2(400, 60));
    for (int i = 0; i < 4; ++i)
        frame(app);
    ImGuiWindow* window = ImGui::FindWindowByName("Problems###problems_window");
    ASSERT_NE(window, nullptr);
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    EXPECT_FALSE(window->ScrollbarY);
    EXPECT_GE(window->Size.y, window->ContentSize.y + window->TitleBarHeight());
    EXPECT_NEAR(window->Pos.x + window->Size.x, viewport->Pos.x + viewport->Size.x - 12, 0.5);
    EXPECT_NEAR(window->Pos.y + window->Size.y, viewport->Pos.y + viewport->Size.y - 34, 0.5);
    // The draft note, the last line, ends inside what the window shows.
    EXPECT_LE(window->DC.CursorMaxPos.y, window->InnerRect.Max.y + 0.5f);
}

TEST_F(Panels, TheMapChoicesPutTheOfficialMapsFirst)
{
    auto app = make_app();
    app.game_files.installed_maps = {"de_train", "ar_baggage", "de_mirage", "cs_office"};
    const std::vector<std::string> expected = {"de_mirage", "de_inferno", "de_dust2",   "de_nuke",  "de_ancient",
                                               "de_anubis", "de_overpass", "de_train", "de_vertigo", "ar_baggage",
                                               "cs_office"};
    EXPECT_EQ(editor::app::map_choices(app), expected);
}

TEST_F(Panels, ADialogOpenedMeanwhileReplacesTheOpenOne)
{
    auto app = make_app();
    app.game_files.cs2_notice.reset();
    app.modal = editor::app::MessageModal{"Sign in", "http://127.0.0.1:1/login"};
    frame(app);
    ASSERT_TRUE(app.modal);
    EXPECT_EQ(std::get<editor::app::MessageModal>(*app.modal).body, "http://127.0.0.1:1/login");
    app.modal = editor::app::ShortcutsModal{};
    frame(app);
    EXPECT_TRUE(std::holds_alternative<editor::app::ShortcutsModal>(*app.modal));
}

TEST_F(Panels, TheUnattendedScreenshotComesTwentyFramesAfterTheMapSettled)
{
    auto app = make_app({{"TOLVO_EDITOR_SHOT", "/tmp/unattended.png"}});
    app.loaded_map.map_status = editor::app::MapLoading{"Opening the game files", 0};
    app.game_files.cs2_notice.reset();
    auto host = frame(app);
    EXPECT_EQ(host.repaint, 50ms);
    app.loaded_map.map_status = editor::app::MapFailed{"broken"};
    for (int i = 1; i < 20; ++i) {
        host = frame(app);
        EXPECT_FALSE(host.shot) << i;
    }
    host = frame(app);
    EXPECT_EQ(host.shot, std::filesystem::path("/tmp/unattended.png"));
    EXPECT_TRUE(host.shot_closes);
}

// One frame with a text field drawn before the update, as a panel with a name field would: `focus` asks for the
// keyboard in it. Gives whether the field was being typed in during the frame.
bool frame_with_text_field(editor::app::App& app, bool focus)
{
    static char text[32] = "arena 1";
    ImGui::GetIO().DeltaTime = 1.0f / 60;
    ImGui::NewFrame();
    ImGui::Begin("name field");
    if (focus)
        ImGui::SetKeyboardFocusHere();
    ImGui::InputText("##name", text, sizeof text);
    const bool typing = ImGui::IsItemActive();
    ImGui::End();
    FakeHost host;
    editor::app::update(app, host);
    ImGui::Render();
    return typing;
}

TEST_F(Panels, AnEditIsNoUndoStepWhileATextFieldIsTypedIn)
{
    auto app = make_app();
    app.game_files.cs2_notice.reset();
    frame(app);
    ASSERT_TRUE(app.document.history.undo.empty());

    // The field takes the keyboard within a few frames of asking for it.
    bool typing = false;
    for (int i = 0; i < 5 && !typing; ++i)
        typing = frame_with_text_field(app, true);
    ASSERT_TRUE(typing);
    for (const char* name : {"a", "ar", "arena 2"}) {
        app.document.arena.get_if<base::json::Object>()->insert_or_assign("Name", name);
        editor::mark_changed(app.document);
        EXPECT_TRUE(frame_with_text_field(app, false));
    }
    EXPECT_TRUE(app.document.history.undo.empty());

    // Once the field lets go of the keyboard the typed name is one undo step.
    frame(app);
    frame(app);
    EXPECT_EQ(app.document.history.undo.size(), 1u);
    editor::app::undo(app);
    EXPECT_EQ(*app.document.arena.get_if<base::json::Object>()->find("Name")->get_if<std::string>(), "arena 1");
}

// An arena of `count` bots 40 units apart on a row, each with the one variant `variant`, after the members `head`.
base::json::Value row_of_bots(std::size_t count, std::string_view variant,
                              std::string_view head = R"("Id":"a","Name":"n","Format":2)")
{
    std::string bots;
    for (std::size_t b = 0; b < count; ++b)
        bots += std::string(b ? "," : "") + R"({"Id":"b)" + std::to_string(b) + R"(","Pos":{"X":)" +
                std::to_string(b * 40) + R"(,"Y":0,"Z":0},"Variants":[)" + std::string(variant) + "]}";
    auto raw = base::json::parse("{" + std::string(head) + R"(,"Bots":[)" + bots + "]}");
    return base::json::read_json_value(raw.value().root()).value();
}

// Opens an arena of as many bots as are checked behind the frames, with the CS2 prompt out of the way.
void open_checked_behind(editor::app::App& app)
{
    app.game_files.cs2_notice.reset();
    editor::app::replace_document(app, row_of_bots(editor::validate::least_objects_checked_behind, R"({"Id":"v"})"));
}

// An arena of `count` bots, each with a recipe to compile.
base::json::Value recipe_bots(std::size_t count, std::string_view id = "a", std::string_view name = "n")
{
    return row_of_bots(count, R"({"Id":"v","Recipe":{"Kind":"Hold"}})",
                       R"("Id":")" + std::string(id) + R"(","Name":")" + std::string(name) + R"(","Format":2,"Revision":1)");
}

// An app whose bots compile behind the frames on one thread, so that an opening's compiles are still out when its
// frame draws.
editor::app::App app_compiling_behind()
{
    auto app = make_app();
    app.game_files.cs2_notice.reset();
    app.compile_in_background = true;
    app.wake = [] {};
    editor::botview::compiled_motions(app.bot_view).background =
        std::make_shared<editor::arena::BackgroundCompiles>(nullptr, [] {}, 1);
    return app;
}

// Keeps the compiles asked for while it lives from the compile thread, so that a frame sees them out however fast
// that thread runs beside a busy machine's frames.
std::optional<editor::arena::BackgroundCompiles::Batch> hold_compiles(editor::app::App& app)
{
    return std::make_optional<editor::arena::BackgroundCompiles::Batch>(
        editor::botview::compiled_motions(app.bot_view).background.get());
}

// The bots the bots' layer drew.
std::size_t bots_drawn(const editor::app::App& app)
{
    const auto& made = app.view_state->bot_parts.made;
    return static_cast<std::size_t>(std::count_if(made.begin(), made.end(), [](std::uint64_t m) {
        return m != editor::view::ViewState::BotParts::never_drawn;
    }));
}

// The bots of an opened arena are drawn once the compiles its opening handed out are in: a frame while they are out
// draws none of them (each would be drawn again for its compile), and the frame that takes the last draws them all.
TEST_F(Panels, AnOpenedArenasBotsAreDrawnOnceTheirCompilesAreIn)
{
    constexpr std::size_t count = 300;
    auto app = app_compiling_behind();
    auto held = hold_compiles(app);
    editor::app::replace_document(app, recipe_bots(count));

    frame(app);
    ASSERT_GT(editor::app::compiles_left(app), 0u);
    EXPECT_TRUE(app.view_state->crowd_wait.until);
    EXPECT_EQ(bots_drawn(app), 0u);
    held.reset();
    int frames = 0;
    for (; frames < 6000 && editor::app::compiles_left(app) > 0; ++frames) {
        std::this_thread::sleep_for(1ms);
        frame(app);
        if (editor::app::compiles_left(app) > 0) {
            ASSERT_EQ(bots_drawn(app), 0u) << "a frame with compiles out, " << frames << " after the opening";
        }
    }
    ASSERT_EQ(editor::app::compiles_left(app), 0u);
    EXPECT_FALSE(app.view_state->crowd_wait.until);
    EXPECT_EQ(bots_drawn(app), count) << "the frame that took the last compiles";
    EXPECT_FALSE(app.view_state->bot_parts.left_in_frame);

    // An edit's compile afterwards leaves the bots drawn: the wait belongs to the opening.
    {
        auto edit = editor::begin_edit(app.document, "Move bot");
        edit.written();
        auto& first = *app.document.arena.get_if<base::json::Object>()->find("Bots")->get_if<base::json::Array>()->at(0)
                           .get_if<base::json::Object>();
        first.insert_or_assign("Pos", *base::json::read_json_value(base::json::parse(R"({"X":5,"Y":5,"Z":0})").value().root()));
    }
    frame(app);
    EXPECT_FALSE(app.view_state->crowd_wait.until);
    EXPECT_EQ(bots_drawn(app), count);
}

// An arena the service sends is installed by the frame after its rebuild of the motions: that frame draws none of
// its bots, nor does any frame after while their compiles are out. The same arena sent again once its compiles are
// in is drawn whole in the frame that opens it, with no frame of its bots missing.
TEST_F(Panels, AnArenaTheServiceSentWaitsInTheFrameThatOpensIt)
{
    constexpr std::size_t count = 300;
    auto app = app_compiling_behind();
    frame(app);
    const auto send = [&](std::string_view name) {
        editor::api::FetchedDocument fetched;
        fetched.document = recipe_bots(count, "fetched", name);
        const std::uint64_t ticket = editor::backend::next_open_ticket(app.backend);
        editor::backend::start_request(app.backend, [fetched, ticket] {
            editor::api::answer::OpenDocument opened;
            opened.result = fetched;
            opened.ticket = ticket;
            return editor::api::ApiAnswer(std::move(opened));
        });
        for (int i = 0; i < 2000 && ::arena::json::str_field(app.document.arena, "Name") != name; ++i) {
            std::this_thread::sleep_for(1ms);
            frame(app);
        }
        ASSERT_EQ(::arena::json::str_field(app.document.arena, "Name"), name) << "the answer was taken";
    };
    send("first");
    // The entries its opening asked for stay waiting until a rebuild takes their compiles: this frame has none.
    EXPECT_TRUE(app.view_state->crowd_wait.until);
    EXPECT_EQ(bots_drawn(app), 0u) << "the frame that opened it";
    for (int i = 0; i < 6000 && editor::app::compiles_left(app) > 0; ++i) {
        frame(app);
        if (editor::app::compiles_left(app) > 0) {
            ASSERT_EQ(bots_drawn(app), 0u) << "a frame with compiles out, " << i + 1 << " after the opening";
        }
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_EQ(editor::app::compiles_left(app), 0u);
    EXPECT_FALSE(app.view_state->crowd_wait.until);
    EXPECT_EQ(bots_drawn(app), count);

    send("again");
    EXPECT_FALSE(app.view_state->crowd_wait.until);
    EXPECT_EQ(bots_drawn(app), count) << "the frame that opened it again";
}

// An arena that needs no compile, opened while the compiles of the one before are still out, shows its bots at
// once: what is out belongs to the other arena.
TEST_F(Panels, AnArenaNeedingNoCompileDoesNotWaitForTheArenaBefore)
{
    auto app = app_compiling_behind();
    auto held = hold_compiles(app);
    editor::app::replace_document(app, recipe_bots(2000));
    frame(app);
    ASSERT_GT(editor::app::compiles_left(app), 0u);
    auto other = base::json::parse(R"({"Id":"c","Name":"m","Format":2,"Bots":[{"Id":"x","Pos":{"X":0,"Y":0,"Z":0}}]})");
    editor::app::replace_document(app, base::json::read_json_value(other.value().root()).value());
    // Installed after a frame's rebuild, as a fetched arena is, it would be drawn in that frame's layout.
    EXPECT_FALSE(app.view_state->crowd_wait.until)
        << editor::arena::compiles_pending(editor::botview::compiled_motions(app.bot_view))
        << " entries out for the arena before";
    frame(app);
    EXPECT_FALSE(app.view_state->crowd_wait.until) << editor::app::compiles_left(app) << " of the first arena's out";
    EXPECT_EQ(bots_drawn(app), 1u);
}

// An edit a scripted step makes comes before the frame's rebuild and checks: it is recorded first, so that the
// checks of an arena of hundreds of bots go behind the frames instead of holding this one.
TEST_F(Panels, AnEditBeforeTheFramesChecksIsRecordedFirst)
{
    auto app = make_app();
    open_checked_behind(app);
    // The opening's checks are done first.
    frame(app);
    for (int i = 0; i < 500 && editor::validate::checking_behind(app); ++i) {
        std::this_thread::sleep_for(10ms);
        frame(app);
    }
    ASSERT_FALSE(editor::validate::checking_behind(app));
    const std::uint64_t revision = app.document.revision;
    app.scripted.script = editor::debug::parse_script("botset:3,Name,Three");
    for (int i = 0; i < 20 && app.document.revision == revision; ++i)
        frame(app);
    ASSERT_NE(app.document.revision, revision);
    EXPECT_EQ(app.document.recorded_revision, app.document.revision);
    EXPECT_TRUE(editor::validate::checking_behind(app)) << "the checks of the edit went behind the frames";
}

// Checks behind the frames that came back while a frame was drawn are taken as the next frame begins, before its
// scripted step: the step sees the list they made, and no frame is held only to take them.
TEST_F(Panels, ChecksThatCameBackAreTakenBeforeTheFramesStep)
{
    auto app = make_app();
    open_checked_behind(app);
    frame(app);
    ASSERT_TRUE(editor::validate::checking_behind(app));
    app.checks.behind->found.wait();
    const auto checked = std::make_pair(app.document.revision, app.loaded_map.map_state);
    app.scripted.script = editor::debug::parse_script("botset:3,Name,Three");
    frame(app);
    EXPECT_EQ(app.checks.validated, checked) << "the checks that came back are shown";
    EXPECT_NE(app.document.revision, checked.first) << "the step is taken in the frame that takes them";
}

} // namespace

namespace {

// The chip that starts a preview is there only while none runs: the preview's own bar takes its place.
TEST_F(Panels, ThePreviewChipGivesWayToARunningPreview)
{
    auto app = make_app();
    app.game_files.cs2_notice.reset();
    auto raw = base::json::parse(
        R"({"Id":"a","Map":"de_test","Name":"n","Format":2,)"
        R"("Player":{"Spawns":[{"Id":"s","Pos":{"X":0,"Y":-500,"Z":0},"Yaw":90}]},)"
        R"("Bots":[{"Id":"b1","Pos":{"X":0,"Y":0,"Z":0},"Variants":[{"Id":"v"}]}]})");
    editor::app::replace_document(app, base::json::read_json_value(raw.value().root()).value());
    frame(app);
    EXPECT_TRUE(shown("preview_chip"));

    editor::app::start_preview(app, true, 7);
    ASSERT_TRUE(app.run_preview.preview);
    frame(app);
    EXPECT_FALSE(shown("preview_chip"));
    frame(app); // a window that sizes itself to its rows knows its size from its second frame on

    // The preview's bar: the view's width less 40 (at most 760), centred along the view's bottom.
    ImGuiWindow* bar = ImGui::FindWindowByName("preview_bar");
    ASSERT_NE(bar, nullptr);
    const float view_width = app.camera.width;
    EXPECT_EQ(bar->Size.x, std::min(view_width - 40, 760.0f));
    const ImGuiWindow* view = ImGui::FindWindowByName("preview_chip");
    ASSERT_NE(view, nullptr);
    EXPECT_NEAR(bar->Pos.x + bar->Size.x / 2, view->Pos.x + 128 - view_width / 2, 1.0f);
    EXPECT_GT(bar->Size.y, 60.0f);

    editor::app::close_preview(app);
    frame(app);
    EXPECT_TRUE(shown("preview_chip"));
}

} // namespace

namespace {

// A scripted step that closes the window ends the frame it is taken in, as the close button ends the loop before a
// frame: nothing is laid out and a playing preview does not step, so the exit waits for no 3D view drawn for a
// picture nobody would see. A step that leaves the window open lets the frame go on.
TEST_F(Panels, AScriptedQuitEndsTheFrameItIsTakenIn)
{
    const struct {
        const char* script;
        bool closes;
    } cases[] = {{"quit:now", true}, {"quit", true}, {"info", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        auto app = make_app({{"TOLVO_EDITOR_SCRIPT", c.script}});
        app.game_files.cs2_notice.reset();
        auto raw = base::json::parse(
            R"({"Id":"a","Map":"de_test","Name":"n","Format":2,)"
            R"("Player":{"Spawns":[{"Id":"s","Pos":{"X":0,"Y":-500,"Z":0},"Yaw":90}]},)"
            R"("Bots":[{"Id":"b1","Pos":{"X":0,"Y":0,"Z":0},"Variants":[{"Id":"v"}]}]})");
        editor::app::replace_document(app, base::json::read_json_value(raw.value().root()).value());
        editor::app::start_preview(app, true, 7);
        ASSERT_TRUE(app.run_preview.preview);
        auto& preview = *app.run_preview.preview;
        preview.playing = true;
        preview.last_frame = std::chrono::steady_clock::now() - 250ms;
        const double played = preview.run.target_time;
        const FakeHost host = frame(app);
        EXPECT_EQ(host.closed, c.closes);
        EXPECT_EQ(shown("menubar"), !c.closes);
        EXPECT_EQ(app.run_preview.preview->run.target_time > played, !c.closes);
    }
}

} // namespace
