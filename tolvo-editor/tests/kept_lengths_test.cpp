// Every box whose text or number goes into the arena holds no more than a reader of the arena keeps: a name typed or
// pasted past the longest name is held at it, with a note beside the box while it is typed, and a number past what
// the reader takes is not stored. Whatever the boxes stored reads back whole.
#include "tolvo-editor/tests/drawn_glyphs.h"
#include "tolvo-editor/tests/headless_gui.h"
#include "tolvo-editor/tests/json_value.h"
#include "tolvo-editor/app/app.h"
#include "tolvo-editor/app/wire_panels.h"
#include "tolvo-editor/app/wire_ui.h"
#include "tolvo-editor/views/bot_panel/skill_section.h"
#include "tolvo-editor/views/settings_window/sections.h"
#include "tolvo-editor/views/shared/widgets.h"
#include "tolvo-editor/views/ui/inspector.h"
#include "tolvo-editor/views/ui/outline.h"
#include "tolvo-editor/gui/theme.h"

#include "arena-format/json/access.h"
#include "arena-format/json/names.h"
#include "arena-format/raw/arena_reader.h"
#include "base/json/parse.h"
#include "base/json/writer.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using editor::ObjectKind;

// Both results are unwrapped without a check, so this is for the well-formed literals of the cases
// below, where arena_value would report a bad text as a test failure.
base::json::Value parse(std::string_view text)
{
    auto raw = base::json::parse(text).value();
    return base::json::read_json_value(raw.root()).value();
}

std::string repeated(std::string_view piece, std::size_t times)
{
    std::string out;
    for (std::size_t i = 0; i < times; ++i)
        out += piece;
    return out;
}

// Whether the arena's text reads through the arena reader, and has no name that the reader would cut.
::testing::AssertionResult reads_whole(const base::json::Value& arena)
{
    // The arena is written out and parsed again, so the reader gets what the text carries and not
    // the tree in memory.
    const std::string text = base::json::to_text(arena).value();
    auto raw = base::json::parse(text);
    if (!raw)
        return ::testing::AssertionFailure() << "no JSON: " << text.substr(0, 200);
    if (auto read = ::arena::raw::arena_from_value(raw->root()); !read)
        return ::testing::AssertionFailure() << "the reader refuses it: " << read.error().message;
    // The cutters take a value they may change, so they get a copy and the caller's arena stays as
    // the boxes left it. Their result is the number of cuts, and a single one fails the check.
    base::json::Value copy = arena;
    if (const std::size_t cut = ::arena::json::cut_names(copy); cut > 0)
        return ::testing::AssertionFailure() << cut << " name(s) the reader cuts";
    if (const std::size_t cut = ::arena::json::cut_texts(copy); cut > 0)
        return ::testing::AssertionFailure() << cut << " text(s) the reader cuts";
    return ::testing::AssertionSuccess();
}

// At namespace scope because ImGui takes the clipboard callback as a plain function pointer, which
// can't capture the fixture. The pointer it returns holds only until this string is next changed.
std::string clipboard;
const char* clipboard_text(void*) { return clipboard.c_str(); }

// Drives the GUI by hand: input is written into ImGuiIO between calls of frame_of, and each call
// runs one whole frame that sees it. What the frames showed gathers in note_shown and toasts,
// which the test resets before each case.
class KeptLengths : public editor::testing::HeadlessGui {
protected:
    // Indices into io.KeysDown, tied to ImGui's Enter and V through io.KeyMap before they are
    // used. They must differ from each other and stay inside that array.
    static constexpr int enter_key = 302, v_key = 306;
    editor::app::App app = editor::testing::make_app();
    // The note the boxes of a case show at their limit, and its glyphs as the box draws it, taken in the first frame.
    std::string limit_note = editor::widgets::name_limit_note();
    // Empty means not taken yet: the next frame_of fills it from limit_note, so whoever changes
    // limit_note must clear this too.
    std::vector<ImDrawVert> note;
    // Frames only ever set this to true, so a note seen in a single frame while typing still
    // counts after Enter has closed the box.
    bool note_shown = false;
    std::vector<std::string> toasts;

    void frame_of(const std::function<void()>& draw)
    {
        // ImGui needs a time step above zero; a fixed one keeps the frames the same from run to
        // run.
        ImGui::GetIO().DeltaTime = 1.0f / 60;
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(820, 880));
        ImGui::Begin("boxes", nullptr, ImGuiWindowFlags_NoScrollbar);
        draw();
        ImGui::End();
        // The reference is drawn with the note font because glyphs are compared by their atlas
        // places, which differ from font to font. It stands at x 900, clear of the boxes window
        // that ends at 820, and is submitted only in the frame that takes the glyphs.
        if (note.empty()) {
            ImGui::SetNextWindowPos(ImVec2(900, 0));
            ImGui::Begin("reference");
            ImGui::PushFont(editor::gui::fonts().note);
            note = editor::testing::drawn_vertices([this] { ImGui::TextUnformatted(limit_note.c_str()); });
            ImGui::PopFont();
            ImGui::End();
        }
        ImGui::Render();
        // Child windows have entries of their own in this list, so a note drawn inside one is
        // found as well. Windows not submitted this frame are passed over, since their draw lists
        // are old, and the reference is left out because it would match itself.
        for (const ImGuiWindow* window : ImGui::GetCurrentContext()->Windows)
            if (window->Active && window->Name != std::string("reference") && shows_note(*window->DrawList))
                note_shown = true;
        // Each toast is taken away once recorded; left in place, it would be recorded again in
        // every later frame.
        if (app.toast)
            toasts.push_back(app.toast->text);
        app.toast.reset();
    }

    // The note's run of glyphs (their places in the atlas, one after another) among a draw list's vertices.
    bool shows_note(const ImDrawList& list) const
    {
        const auto& all = list.VtxBuffer;
        // Tries each vertex as the start of the run: 12 vertices against a note of 8 give starts 0
        // to 4. Only texture coordinates are compared, as position and colour depend on where the
        // box draws the note. An empty note would match any list, so frame_of fills it before
        // calling this.
        for (int start = 0; start + static_cast<int>(note.size()) <= all.Size; ++start) {
            bool same = true;
            for (std::size_t i = 0; same && i < note.size(); ++i)
                same = all[start + static_cast<int>(i)].uv.x == note[i].uv.x &&
                       all[start + static_cast<int>(i)].uv.y == note[i].uv.y;
            if (same)
                return true;
        }
        return false;
    }

    // The number boxes the last frame showed: each is a framed field, a 22-high window of its own.
    static std::vector<ImRect> number_boxes()
    {
        std::vector<ImRect> boxes;
        const ImGuiWindow* root = ImGui::FindWindowByName("boxes");
        for (const ImGuiWindow* window : ImGui::GetCurrentContext()->Windows)
            if (window->Active && window != root && window->RootWindow == root && window->Size.y == 22)
                boxes.push_back(window->Rect());
        return boxes;
    }

    // Clicks into each number box of `draw` in turn, types `text` and Enter. Gives how many boxes took it.
    std::size_t type_into_every_number_box(const std::function<void()>& draw, const std::string& text)
    {
        ImGuiIO& io = ImGui::GetIO();
        io.KeyMap[ImGuiKey_Enter] = enter_key;
        // The boxes are found among the windows of a finished frame, so one has to be drawn before
        // they can be counted.
        frame_of(draw);
        const std::size_t count = number_boxes().size();
        for (std::size_t i = 0; i < count; ++i) {
            // Looked up again for each box, since storing the last number may have moved the
            // others or taken some away.
            const auto boxes = number_boxes();
            if (i >= boxes.size())
                break;
            // A point just inside the right end, at mid height: a box from (100, 50) to (180, 72)
            // is clicked at (174, 61).
            io.MousePos = ImVec2(boxes[i].Max.x - 6, boxes[i].GetCenter().y);
            frame_of(draw);
            // Move, press and release each get a frame of their own, because ImGui reads the mouse
            // state once per frame and a press undone before the next frame would never be seen.
            io.MouseDown[0] = true;
            frame_of(draw);
            io.MouseDown[0] = false;
            frame_of(draw);
            frame_of(draw);
            // Passes each byte as one character, which suits the digits given here; text beyond
            // ASCII needs the decoding that enter_into_every_box does.
            for (const char c : text)
                io.AddInputCharacter(static_cast<unsigned>(c));
            frame_of(draw);
            io.KeysDown[enter_key] = true;
            frame_of(draw);
            io.KeysDown[enter_key] = false;
            frame_of(draw);
        }
        io.MousePos = ImVec2(-100, -100);
        frame_of(draw);
        return count;
    }

    // Gives `text` to each text box of `draw` in turn (each takes the keyboard as Tab would give it), typed or
    // pasted, then Enter. Gives how many boxes took it.
    std::size_t enter_into_every_box(const std::function<void()>& draw, const std::string& text, bool paste)
    {
        ImGuiIO& io = ImGui::GetIO();
        io.KeyMap[ImGuiKey_Enter] = enter_key;
        io.KeyMap[ImGuiKey_V] = v_key;
        io.GetClipboardTextFn = clipboard_text;
        clipboard = text;
        std::size_t boxes = 0;
        frame_of(draw);
        // Positions are tried blindly, so a section may have at most 64 places that take the
        // keyboard; a text box after those would not be reached.
        for (int nth = 0; nth < 64; ++nth) {
            frame_of([&] {
                ImGui::SetKeyboardFocusHere(nth);
                draw();
            });
            frame_of(draw);
            const ImGuiContext& g = *ImGui::GetCurrentContext();
            // The position gave no text box: either nothing became active, or what did is not the
            // widget that owns the text input state. The search goes on, since a text box may
            // still follow a button or a checkbox.
            if (g.ActiveId == 0 || g.InputTextState.ID != g.ActiveId)
                continue;
            ++boxes;
            if (paste) {
                io.KeyCtrl = true;
                io.KeysDown[v_key] = true;
            } else {
                // UTF-8 never has more characters than bytes, so this is always room enough: 300
                // two-byte letters take 301 of the 601 places, the end mark included.
                std::vector<ImWchar> wide(text.size() + 1);
                ImTextStrFromUtf8(wide.data(), static_cast<int>(wide.size()), text.c_str(), nullptr);
                for (const ImWchar* c = wide.data(); *c; ++c)
                    io.AddInputCharacter(*c);
            }
            frame_of(draw);
            // Ctrl is let go before Enter is pressed, so the box gets a plain Enter and not
            // Ctrl+Enter.
            io.KeyCtrl = false;
            io.KeysDown[v_key] = false;
            frame_of(draw);
            io.KeysDown[enter_key] = true;
            frame_of(draw);
            io.KeysDown[enter_key] = false;
            frame_of(draw);
            frame_of(draw);
        }
        // Leaves no box active, so the next case does not start with the keyboard held by a widget
        // of this one.
        ImGui::ClearActiveID();
        frame_of(draw);
        return boxes;
    }
};

// Each case loads its arena, gives one text to all boxes its section draws, and then checks the
// stored member, the whole arena, the note and the toasts. The path names one member; the other
// boxes that were filled are covered by reads_whole.
TEST_F(KeptLengths, EveryBoxHoldsWhatTheReaderKeepsAndSaysSoAsItIsTyped)
{
    const auto properties = std::function<void()>([this] {
        editor::app::PropertiesWiring wired(app);
        editor::ui::properties_tab(wired.tab());
    });
    const auto general = std::function<void()>([this] {
        editor::app::ArenaSettingsWiring wired(app, 0);
        editor::arena_panel::show_section(wired.inputs(), 0);
    });
    // The bot is looked up in the arena in every frame, so an edit made in the frame before is
    // seen. The section is given element 0, so a case that uses it needs at least one bot.
    const auto advanced = std::function<void()>([this] {
        editor::app::BotPanelWiring wired(app);
        editor::bot_panel::advanced_section(wired.inputs(), 0,
                                            ::arena::json::array_at_path(app.document.arena, "Bots")[0]);
    });
    // Enter ends a rename, so one is started again whenever none is pending; the box is then there
    // for each position enter_into_every_box tries.
    const auto renaming = [this](ObjectKind kind) {
        return std::function<void()>([this, kind] {
            editor::app::OutlineWiring wired(app);
            if (!app.outline.pending_rename)
                editor::outline::apply_action(wired.tab(), editor::outline::action::StartRename {kind, 0});
            editor::outline::outline_tab(wired.tab());
        });
    };
    const std::string long_name = repeated("\u00f1", 300); // two bytes each: a name is held in characters
    // Quoted because text_at gives JSON text. The 300 letters of long_name test the limit only
    // while most_name_characters is below 300; the longer texts further down are sized from their
    // limits instead.
    const std::string kept_name = "\"" + repeated("\u00f1", ::arena::most_name_characters) + "\"";
    const char* bot_arena = R"({"Id":"a1","Map":"de_test","Name":"","Format":2,"Bots":[{"Id":"b1","Pos":{"X":0,"Y":0,"Z":0},"Layout":2,
        "Variants":[{"Id":"v1"}]}]})";
    struct Case {
        const char* box;
        const char* arena;
        ObjectKind kind;
        std::function<void()> draw;
        std::string given;
        const char* path;
        std::string stored; // as JSON
        bool note = false;
        bool number = false; // a number box: typed after a click into it
        std::vector<std::string> told = {};
        // Must be the very note the boxes of the case show, as its glyphs are what frame_of
        // searches for. Cases that leave it out look for the name note.
        std::string limit_note = editor::widgets::name_limit_note();
    };
    // Other texts are held to what a text holds, an id to what an id holds.
    const std::string long_text = repeated("\u00f1", ::arena::most_text_characters + 40);
    const std::string kept_text = "\"" + repeated("\u00f1", ::arena::most_text_characters) + "\"";
    const std::string long_id = repeated("\u00f1", ::arena::most_id_characters + 40);
    const std::string kept_id = "\"" + repeated("\u00f1", ::arena::most_id_characters) + "\"";
    const char* prop_arena = R"({"Id":"a1","Map":"de_test","Name":"","Format":2,"Props":[{"Id":"pr1","Model":"models/a.vmdl","Pos":{"X":0,"Y":0,"Z":0}}]})";

    // For the two layouts, 3000000000 is above 2147483647, so the 2 from bot_arena stays and one
    // toast tells the limit, while 2147483647 itself is stored with no toast.
    const Case cases[] = {
        {"arena name", R"({"Id":"a1","Map":"de_test","Name":"","Format":2})", ObjectKind::None, general, long_name, "Name", kept_name, true},
        {"prop name", R"({"Id":"a1","Map":"de_test","Name":"","Format":2,"Props":[{"Id":"pr1","Model":"models/a.vmdl","Pos":{"X":0,"Y":0,"Z":0}}]})",
         ObjectKind::Prop, properties, long_name, "Props.0.Name", kept_name, true},
        {"target set name", R"({"Id":"a1","Map":"de_test","Name":"","Format":2,"Targets":[{"Id":"t1","Zone":"z1"}],"Zones":[{"Id":"z1","Shape":"Box","Min":{"X":0,"Y":0,"Z":-16},"Max":{"X":100,"Y":50,"Z":128},"Role":"Fail"}]})", ObjectKind::Target,
         properties, long_name, "Targets.0.Name", kept_name, true},
        {"zone renamed in the outline", R"({"Id":"a1","Map":"de_test","Name":"","Format":2,"Zones":[{"Id":"z1","Shape":"Box","Min":{"X":0,"Y":0,"Z":-16},"Max":{"X":100,"Y":50,"Z":128},"Role":"Fail"}]})", ObjectKind::Zone,
         renaming(ObjectKind::Zone), long_name, "Zones.0.Name", kept_name, true},
        {"bot layout past 32 bits", bot_arena, ObjectKind::Bot, advanced, "3000000000", "Bots.0.Layout", "2", false, true,
         {"A layout goes up to 2147483647"}},
        {"bot layout at the largest", bot_arena, ObjectKind::Bot, advanced, "2147483647", "Bots.0.Layout",
         "2147483647", false, true},
        {"brief", R"({"Id":"a1","Map":"de_test","Name":"","Format":2})", ObjectKind::None, general, long_text, "Brief",
         kept_text, true, false, {}, editor::widgets::text_limit_note()},
        {"prop model", prop_arena, ObjectKind::Prop, properties, long_text, "Props.0.Model", kept_text, true, false, {},
         editor::widgets::text_limit_note()},
        {"prop id", prop_arena, ObjectKind::Prop, properties, long_id, "Props.0.Id", kept_id, true, false, {},
         editor::widgets::id_limit_note()},
    };
    for (const bool paste : {false, true})
        for (const Case& c : cases) {
            if (paste && c.number)
                continue;
            SCOPED_TRACE(std::string(c.box) + (paste ? ", pasted" : ", typed"));
            // The document is replaced first, since the selection is of object 0 in the new one. A
            // rename still pending from an earlier case is dropped so that the outline starts its
            // own.
            editor::app::replace_document(app, parse(c.arena));
            editor::select(app.document, 0, c.kind);
            app.outline.pending_rename.reset();
            // The arena must read whole before anything is typed, so that a failure of the same
            // check afterwards comes from what the boxes stored.
            ASSERT_TRUE(reads_whole(app.document.arena));
            note_shown = false;
            if (limit_note != c.limit_note) {
                limit_note = c.limit_note;
                note.clear();
            }
            toasts.clear();
            // Requires at least one box, so a section that draws none fails here instead of
            // passing with nothing entered.
            EXPECT_GT(c.number ? type_into_every_number_box(c.draw, c.given)
                               : enter_into_every_box(c.draw, c.given, paste),
                      0u);
            // Compared inside EXPECT_TRUE so that a failure prints the size and the first 40
            // bytes, not two texts of full length.
            const std::string stored = editor::testing::text_at(app.document.arena, c.path);
            EXPECT_TRUE(stored == c.stored) << c.path << " holds " << stored.size() << " bytes: "
                                            << stored.substr(0, 40);
            EXPECT_TRUE(reads_whole(app.document.arena));
            EXPECT_EQ(note_shown, c.note);
            EXPECT_EQ(toasts, c.told);
        }
}

} // namespace
