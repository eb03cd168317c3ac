// Letters beyond U+FFFF (and private-use letters) go through the toolkit's 16-bit text boxes as stand-ins: what the
// author types or pastes is what the document holds and what a save sends, byte for byte, and what is drawn is the
// letter's glyph.
#include "tolvo-editor/app/wire_panels.h"
#include "tolvo-editor/document/members.h"
#include "tolvo-editor/document/templates.h"
#include "tolvo-editor/document/tests/json_text.h"
#include "tolvo-editor/gui/far_glyphs.h"
#include "tolvo-editor/gui/far_letters.h"
#include "tolvo-editor/gui/key_events.h"
#include "tolvo-editor/gui/shown_text.h"
#include "tolvo-editor/gui/theme.h"
#include "tolvo-editor/gui/window_input.h"
#include "tolvo-editor/services/api/arena_calls.h"
#include "tolvo-editor/tests/drawn_glyphs.h"
#include "tolvo-editor/tests/headless_gui.h"
#include "tolvo-editor/views/settings_window/sections.h"

#include "arena-format/json/access.h"
#include "arena-format/json/names.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <string>
#include <vector>

namespace {

using editor::test::text_of;

using editor::testing::letters_of;

// The system's clipboard as the window's backend gives it to the toolkit.
std::string system_clipboard;
const char* get_system_clipboard(void*) { return system_clipboard.c_str(); }
void set_system_clipboard(void*, const char* text) { system_clipboard = text ? text : ""; }

constexpr int key_a = 65;
constexpr int key_c = 67;
constexpr int key_v = 86;

class FarLetters : public editor::testing::HeadlessGui {
protected:
    void SetUp() override
    {
        HeadlessGui::SetUp();
        ImGuiIO& io = ImGui::GetIO();
        io.KeyMap[ImGuiKey_A] = key_a;
        io.KeyMap[ImGuiKey_C] = key_c;
        io.KeyMap[ImGuiKey_V] = key_v;
        io.GetClipboardTextFn = get_system_clipboard;
        io.SetClipboardTextFn = set_system_clipboard;
        io.ClipboardUserData = nullptr;
        editor::gui::carry_far_letters_on_clipboard(io);
        app_.emplace(editor::testing::make_app());
        const auto& from = editor::templates::builtins()[1]; // peek-duels
        editor::app::replace_document(*app_,
                                      editor::templates::instantiate_with_id(*from, "0123456789", "de_mirage", ""));
    }

    // One frame of the General section of Arena settings, its Name box made the active one when `activate`.
    void general_frame(bool activate = false)
    {
        ImGui::GetIO().DeltaTime = 1.0f / 60;
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(640, 860));
        ImGui::Begin("settings test");
        // As a Tab press onto it would: the box takes typing at once.
        if (activate) {
            ImGui::GetCurrentContext()->NavInputSource = ImGuiInputSource_Keyboard;
            ImGui::ActivateItem(ImGui::GetID("##arena_name"));
        }
        editor::app::ArenaSettingsWiring wiring(*app_, 0);
        editor::arena_panel::show_section(wiring.inputs(), 0);
        ImGui::End();
        ImGui::Render();
    }

    // A chord of Ctrl and `key` held for one frame.
    void ctrl_chord(int key)
    {
        ImGuiIO& io = ImGui::GetIO();
        io.KeyCtrl = true;
        io.KeysDown[key] = true;
        general_frame();
        io.KeysDown[key] = false;
        io.KeyCtrl = false;
        general_frame();
    }

    // What arrived from the window between two frames, handed to the toolkit a frame at a time as the window
    // does: keys as the backend sets them, characters through type_letter; one Name box frame each.
    void window_frames(const std::vector<editor::gui::WindowEvent>& arrived)
    {
        using editor::gui::WindowEvent;
        editor::gui::InputQueue queue;
        for (const WindowEvent& event : arrived)
            queue.push(event);
        ImGuiIO& io = ImGui::GetIO();
        for (std::size_t frames = 0; !queue.empty() && frames <= arrived.size(); ++frames) {
            for (const WindowEvent& event : queue.take_frame()) {
                if (event.kind == WindowEvent::Kind::key)
                    io.KeysDown[event.code] = event.action != WindowEvent::Action::release;
                else if (event.kind == WindowEvent::Kind::character)
                    editor::gui::type_letter(io, static_cast<unsigned int>(event.code));
            }
            general_frame();
        }
        general_frame();
    }

    std::string stored_name() const { return std::string(::arena::json::str_field(app_->document.arena, "Name")); }

    std::optional<editor::app::App> app_;
};

TEST_F(FarLetters, TypedAndPastedIntoANameTheyAreStoredSavedAndCopiedOutAsThemselves)
{
    // An emoji, a CJK Extension B ideograph and a private-use letter typed; then another emoji, the same ideograph
    // and another private-use letter pasted.
    const std::string typed = "Ace \U0001F600\U0002000B\uE000";
    const std::string pasted = " \U0001F642\U0002000B\uE001!";
    general_frame();
    general_frame(true);
    general_frame();
    for (const char32_t c : letters_of(typed))
        editor::gui::type_letter(ImGui::GetIO(), static_cast<unsigned int>(c));
    general_frame();
    general_frame();
    EXPECT_EQ(stored_name(), typed);

    system_clipboard = pasted;
    ctrl_chord(key_v);
    const std::string whole = typed + pasted;
    EXPECT_EQ(stored_name(), whole);

    // What a save sends: the document written as text and read back.
    const auto body = editor::api::request_body(app_->document.arena);
    ASSERT_TRUE(body);
    const std::string sent = text_of(*body);
    EXPECT_NE(sent.find("\"Name\":\"" + whole + "\""), std::string::npos) << sent;
    EXPECT_EQ(::arena::json::str_field(editor::test::parse_value(sent), "Name"), whole);

    // Copied out of the box, the system's clipboard gets the letters themselves.
    system_clipboard.clear();
    ctrl_chord(key_a);
    ctrl_chord(key_c);
    EXPECT_EQ(system_clipboard, whole);
}

TEST_F(FarLetters, AStandInHeldInABoxIsNotTakenForTheAuthorsOwnPrivateUseLetter)
{
    editor::gui::StandInTable table;
    // The first stand-in given is U+E000 itself; a private-use letter the author has is given one of its own.
    const std::string text = "\U0001F600\uE000\U0001F600";
    const std::optional<std::string> held = table.held_form(text);
    ASSERT_TRUE(held);
    EXPECT_EQ(letters_of(*held), (std::u32string{0xE000, 0xE001, 0xE000}));
    EXPECT_EQ(table.stored_form(*held), text);
    // A malformed sequence and letters of the basic plane are kept as they are, both ways.
    const std::string odd = "a\xF0\x9F\xE2\x82\xAC\xC3";
    EXPECT_EQ(table.held_form(odd), odd);
    EXPECT_EQ(table.stored_form(odd), odd);
}

TEST_F(FarLetters, PastTheStandInsOfASessionATextIsKeptAndNotEdited)
{
    editor::gui::StandInTable table(2);
    ASSERT_TRUE(table.held_form("\U0001F600\U0001F601"));
    EXPECT_FALSE(table.held_form("\U0001F602")) << "no stand-in is left for a third letter";
    // Drawn, such a letter shows as the toolkit's U+FFFD; the ones with stand-ins as theirs.
    EXPECT_EQ(letters_of(table.drawn_form("\U0001F600\U0001F602")), (std::u32string{0xE000, 0x1F602}));
    EXPECT_EQ(table.stored_form(table.drawn_form("\U0001F600\U0001F602")), "\U0001F600\U0001F602");
}

TEST_F(FarLetters, TypedThroughTheWindowsQueueTheyGoInWhereTheyWereTypedAndCountAsOneCharacter)
{
    using editor::gui::WindowEvent;
    namespace keys = editor::keys;
    const auto press = [](int key) { return WindowEvent{WindowEvent::Kind::key, key, 0, WindowEvent::Action::press, 0}; };
    const auto release = [](int key) {
        return WindowEvent{WindowEvent::Kind::key, key, 0, WindowEvent::Action::release, 0};
    };
    const auto letter = [](char32_t c) {
        return WindowEvent{WindowEvent::Kind::character, static_cast<int>(c), 0, WindowEvent::Action::press, 0};
    };
    ImGui::GetIO().KeyMap[ImGuiKey_Home] = keys::home;
    ImGui::GetIO().KeyMap[ImGuiKey_End] = keys::end;
    editor::arena::set_field(app_->document.arena, "Name", base::json::Value("ab"));
    ++app_->document.revision;
    general_frame();
    general_frame(true);
    general_frame();
    // End tapped (the box took focus with its text selected), an emoji typed, Home tapped, a letter: all between
    // two frames, as a typist's taps come while a frame is slow. The emoji stays where it was typed and the letter
    // goes in at the start.
    window_frames({press(keys::end), release(keys::end), letter(0x1F600), press(keys::home), release(keys::home),
                   letter(U'x')});
    EXPECT_EQ(stored_name(), "xab\U0001F600");
    window_frames({press(keys::end), release(keys::end), letter(0x1F642), press(keys::home), release(keys::home),
                   letter(0x2000B), letter(U'y')});
    EXPECT_EQ(stored_name(), "\U0002000Byxab\U0001F600\U0001F642");

    // At the limit, each far letter is one character and the cut falls between whole letters.
    const std::string near_full(::arena::most_name_characters - 2, 'n');
    ImGui::ClearActiveID();
    editor::arena::set_field(app_->document.arena, "Name", base::json::Value(near_full));
    ++app_->document.revision;
    general_frame();
    general_frame(true);
    general_frame();
    window_frames({press(keys::end), release(keys::end), letter(0x1F600), letter(0x2000B), letter(0x1F642)});
    EXPECT_EQ(stored_name(), near_full + "\U0001F600\U0002000B");
    window_frames({letter(0x1F643), letter(U'z')});
    EXPECT_EQ(stored_name(), near_full + "\U0001F600\U0002000B");
}

// The glyph of a far letter's stand-in in the atlas: its alpha summed over its place, and the glyph itself.
std::pair<unsigned, const ImFontGlyph*> glyph_ink(const ImFont& font, char32_t c)
{
    const ImFontGlyph* glyph = font.FindGlyphNoFallback(static_cast<ImWchar>(c));
    if (!glyph)
        return {0, nullptr};
    const ImFontAtlas& atlas = *font.ContainerAtlas;
    const auto* pixels = reinterpret_cast<const unsigned char*>(atlas.TexPixelsRGBA32);
    unsigned ink = 0;
    const int x0 = static_cast<int>(glyph->U0 * static_cast<float>(atlas.TexWidth) + 0.5f);
    const int x1 = static_cast<int>(glyph->U1 * static_cast<float>(atlas.TexWidth) + 0.5f);
    const int y0 = static_cast<int>(glyph->V0 * static_cast<float>(atlas.TexHeight) + 0.5f);
    const int y1 = static_cast<int>(glyph->V1 * static_cast<float>(atlas.TexHeight) + 0.5f);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            ink += pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(atlas.TexWidth) +
                           static_cast<std::size_t>(x)) * 4 + 3];
    return {ink, glyph};
}

TEST_F(FarLetters, AnEmojiNameIsDrawnWithTheEmojisGlyphInTheTitleAndInTheBox)
{
    const std::string name = "Ace \U0001F600";
    editor::app::App& app = *app_;
    editor::arena::set_field(app.document.arena, "Name", base::json::Value(name));
    ++app.document.revision;
    std::vector<ImDrawVert> drawn;
    ImGui::GetIO().DeltaTime = 1.0f / 60;
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImVec2(400, 200));
    ImGui::Begin("title");
    drawn = editor::testing::drawn_vertices([&] { editor::gui::text(name); });
    ImGui::End();
    ImGui::Render();

    const ImFont& body = *editor::gui::fonts().body;
    const std::optional<char32_t> stand_in = editor::gui::stand_ins().stand_in_of(0x1F600);
    ASSERT_TRUE(stand_in);
    const std::u32string letters = editor::testing::drawn_letters(drawn, body);
    EXPECT_EQ(letters, (std::u32string{U'A', U'c', U'e', *stand_in})) << "the emoji is drawn as its own glyph";
    const auto [ink, glyph] = glyph_ink(body, *stand_in);
    ASSERT_NE(glyph, nullptr);
    EXPECT_GT(ink, 255u * 10) << "the glyph's place holds the emoji's shape";
    const auto [replacement_ink, replacement] = glyph_ink(body, 0xFFFD);
    ASSERT_NE(replacement, nullptr);
    EXPECT_NE(glyph->U0, replacement->U0) << "not the replacement character's box";

    // The Name box draws the same glyph while the name is in it.
    general_frame();
    general_frame();
    const ImGuiWindow* window = ImGui::FindWindowByName("settings test");
    ASSERT_NE(window, nullptr);
    const std::vector<ImDrawVert> all(window->DrawList->VtxBuffer.begin(), window->DrawList->VtxBuffer.end());
    EXPECT_NE(editor::testing::drawn_letters(all, body).find(*stand_in), std::u32string::npos);
    EXPECT_GT(editor::gui::far_glyphs_drawn(*ImGui::GetIO().Fonts), 0u) << "the renderer is told to upload again";
}

} // namespace
