// The zeduva page's viewer: which picture is shown for each combination of drawn steps, clip and view, the strip
// with its numbered steps and the clip's entry, the captions, the empty block, and the picture addresses.
#include "core/training/showcase/zeduva_viewer.h"

#include "core/tests/languages.h"

#include <gtest/gtest.h>

namespace {

using showcase::ShowcaseEntryState;
using showcase::ShowcaseGameplay;
using showcase::ShowcaseReason;
using showcase::ShowcaseStatus;
using training::showcase::ShowcaseViewer;

// Says which of the three stills count as drawn. All default to true, so a case names just what is
// missing, as in entry({.aim = false}).
struct Drawn {
    bool stand = true;
    bool aim = true;
    bool landing = true;
};

// Builds a state that plans all three stills whatever `drawn` says; an undrawn one stays in the
// list with its done flag false. A test that needs a still not planned at all has to remove it
// from the list itself.
ShowcaseEntryState entry(Drawn drawn, std::optional<ShowcaseGameplay> clip = std::nullopt)
{
    ShowcaseEntryState state;
    // The space here and the slash in the next id both need escaping in an address, so every
    // expected picture path also checks the encoding.
    state.arena = "a b";
    state.zeduva = "z/1";
    state.status = ShowcaseStatus::rendering;
    state.key = "b1-r8-3";
    state.stills = {{"stand", "stand", drawn.stand}, {"aim", "aim", drawn.aim}, {"landing", "landing", drawn.landing}};
    // The poster is neither the aim step nor the first still, so the three fallbacks (aim, poster,
    // first drawn step) give different pictures and can be told apart.
    state.poster = "landing";
    state.gameplay = std::move(clip);
    return state;
}

// Builds a clip whose state follows from two counts: it is complete when `done` equals `frames`,
// and otherwise their ratio is the progress shown.
ShowcaseGameplay clip(std::uint32_t frames, std::uint32_t done, std::vector<double> marks = {1.0, 2.0})
{
    ShowcaseGameplay gameplay;
    gameplay.frames = frames;
    gameplay.done = done;
    gameplay.fps = 30;
    // The divisor is a double on purpose: 75 frames give 2.5 seconds, where an integer division
    // would give 2.
    gameplay.seconds = frames / 30.0;
    gameplay.marks = std::move(marks);
    return gameplay;
}

const std::string base = "/showcase/zeduva/a%20b/z%2F1/b1-r8-3";

// Runs the viewer with fixed heading, grenade and technique texts, so tests vary only the state,
// the view and the landing remark. `ask` ends with this call and `state` is often a temporary, so
// the tests depend on the returned viewer standing on its own.
ShowcaseViewer build(const ShowcaseEntryState& state, std::optional<std::string> view,
                     std::optional<std::string_view> landing = std::nullopt)
{
    // Made on the first call and shared by the later ones.
    static auto localizer = test::localizer_of("en", "en");
    const showcase::ShowcaseAsk ask{state.arena, state.zeduva, showcase::Part::all, 3};
    return training::showcase::zeduva_viewer({.localizer = *localizer,
                                              .state = state,
                                              .ask = ask,
                                              .heading = "Mirage",
                                              .game_address = "/dashboard/game",
                                              .view = view,
                                              .landing = landing,
                                              .grenade = "Smoke",
                                              .technique = "Jump"});
}

TEST(ZeduvaViewer, WhatIsShownLarge)
{
    // `picture` and `clip_shown` are separate because a shown clip may or may not have a picture
    // under it.
    struct Case {
        const char* name;
        ShowcaseEntryState state;
        std::optional<std::string> view;
        std::optional<std::string> picture; // none: the empty block
        bool clip_shown;
    };
    // The cases pin an order of choice: a complete clip if it is asked for and some step is drawn,
    // then the drawn step named by the view, then aim, then the poster, then the first drawn step.
    // 89 of 90 frames is still incomplete, so that request falls back to aim.
    const Case cases[] = {
        {"the aim step without a view", entry({}), std::nullopt, base + "/aim.jpg", false},
        {"no view and a clip still drawn: the aim step", entry({}, clip(90, 30)), std::nullopt, base + "/aim.jpg",
         false},
        {"a complete clip without a view: the aim step", entry({}, clip(90, 90)), std::nullopt, base + "/aim.jpg",
         false},
        {"a view naming a drawn stand step beats a complete clip", entry({}, clip(90, 90)), "stand",
         base + "/stand.jpg", false},
        {"a view naming a step not drawn: the aim step", entry({.stand = false}), "stand", base + "/aim.jpg", false},
        {"gameplay asked with the clip incomplete: the aim step", entry({}, clip(90, 89)), "gameplay",
         base + "/aim.jpg", false},
        {"gameplay asked with the clip complete", entry({}, clip(90, 90)), "gameplay", base + "/aim.jpg", true},
        {"no aim drawn: the poster when it is a drawn step", entry({.aim = false}), std::nullopt,
         base + "/landing.jpg", false},
        {"no aim and no poster drawn: the first drawn step", entry({.aim = false, .landing = false}), std::nullopt,
         base + "/stand.jpg", false},
        {"a complete clip and no drawn step: the state line", entry({false, false, false}, clip(90, 90)), "gameplay",
         std::nullopt, false},
        {"a complete clip without a drawn aim has no picture under it", entry({.aim = false}, clip(90, 90)),
         "gameplay", std::nullopt, true},
        {"a complete clip without a drawn aim and without a view: the poster", entry({.aim = false}, clip(90, 90)),
         std::nullopt, base + "/landing.jpg", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShowcaseViewer viewer = build(c.state, c.view);
        EXPECT_EQ(viewer.kind, "zeduva");
        EXPECT_EQ(viewer.picture, c.picture);
        EXPECT_EQ(viewer.canvas, c.clip_shown);
        // A missing picture alone does not call for the empty block: with a complete clip and no
        // aim drawn, the canvas is shown without a picture.
        bool empty_expected = !c.picture && !c.clip_shown;
        EXPECT_EQ(viewer.empty.has_value(), empty_expected);
        // With the empty block the strip and captions are gone too, even in the case whose clip is
        // complete.
        if (empty_expected) {
            EXPECT_TRUE(viewer.picks.empty());
            EXPECT_TRUE(viewer.captions.empty());
        }
    }
}

// With a clip the strip holds it at index 0, so step number n is found at picks[n]; without one
// the steps start at index 0.
TEST(ZeduvaViewer, StripNumbersTheStepsInPlanOrderWithTheClipFirst)
{
    auto drawing = build(entry({.landing = false}, clip(20, 7)), std::nullopt);
    // Asserted rather than expected, because the lines below index up to picks[3].
    ASSERT_EQ(drawing.picks.size(), 4u);
    const auto& film = drawing.picks[0];
    EXPECT_EQ(film.label, "Gameplay");
    EXPECT_TRUE(film.clip);
    EXPECT_FALSE(film.href);
    // 7 of 20 frames are done, which is 35%.
    EXPECT_EQ(film.pending, "35%");
    EXPECT_TRUE(film.progress);
    EXPECT_EQ(drawing.picks[1].label, "1 · Where to stand");
    EXPECT_EQ(drawing.picks[1].href, "?view=stand");
    EXPECT_EQ(drawing.picks[1].picture, base + "/stand.thumb.jpg");
    EXPECT_FALSE(drawing.picks[1].current);
    EXPECT_EQ(drawing.picks[2].label, "2 · Where to aim");
    EXPECT_TRUE(drawing.picks[2].current);
    EXPECT_EQ(drawing.picks[3].label, "3 · Where it lands");
    // An undrawn step keeps its place and number but gets no link, and it waits with an ellipsis
    // since a still has no frame count to turn into a percentage.
    EXPECT_FALSE(drawing.picks[3].href);
    EXPECT_EQ(drawing.picks[3].pending, "…");
    EXPECT_FALSE(drawing.picks[3].progress);

    // Once complete and asked for, the clip's entry gains a link, borrows the aim step's thumbnail
    // and takes over the current mark. Completeness alone gives it the link but not the mark.
    auto complete = build(entry({}, clip(20, 20)), "gameplay");
    EXPECT_EQ(complete.picks[0].href, "?view=gameplay");
    EXPECT_EQ(complete.picks[0].picture, base + "/aim.thumb.jpg");
    EXPECT_TRUE(complete.picks[0].current);
    EXPECT_FALSE(complete.picks[0].pending);
    EXPECT_FALSE(complete.picks[2].current) << "the clip is shown, not the aim step";
    auto unasked = build(entry({}, clip(20, 20)), std::nullopt);
    EXPECT_EQ(unasked.picks[0].href, "?view=gameplay");
    EXPECT_FALSE(unasked.picks[0].current) << "the aim step is shown until the clip is asked for";
    EXPECT_TRUE(unasked.picks[2].current);

    // Without its aim still drawn the clip has no picture to stand for it: it waits, done, at 100%.
    for (std::optional<std::string> view : {std::optional<std::string>(), std::optional<std::string>("gameplay")}) {
        SCOPED_TRACE(view.value_or("no view"));
        auto no_aim = build(entry({.aim = false}, clip(20, 20)), view);
        // Asking for the clip makes no difference to its entry here: without the aim thumbnail it
        // has neither link nor picture, and at 20 of 20 frames it no longer counts as in progress.
        const auto& waiting = no_aim.picks[0];
        EXPECT_FALSE(waiting.href);
        EXPECT_EQ(waiting.pending, "100%");
        EXPECT_FALSE(waiting.progress);
        EXPECT_FALSE(waiting.picture);
    }

    ShowcaseEntryState odd = entry({});
    // Put at the front, where it would take number 1 and push the others back if it were counted
    // as a step.
    odd.stills.insert(odd.stills.begin(), {"start", "start", true});
    auto steps_only = build(odd, std::nullopt);
    ASSERT_EQ(steps_only.picks.size(), 3u) << "a still of another kind is no step, and no clip means no clip entry";
    EXPECT_EQ(steps_only.picks[0].label, "1 · Where to stand");
}

TEST(ZeduvaViewer, Captions)
{
    const std::optional<std::string_view> unchecked = "landing not checked yet";
    auto aim = build(entry({}), std::nullopt, unchecked);
    EXPECT_EQ(aim.captions, (std::vector<std::string>{"2 · Where to aim", "Aim at this point and throw."}))
        << "the remark goes only where no landing still is planned";
    EXPECT_EQ(aim.tag, "2 · Where to aim");
    EXPECT_EQ(aim.alt, "The point to aim at for the throw");

    ShowcaseEntryState no_landing = entry({});
    // Removes the landing still, the last in the list, from the plan altogether. Marking it
    // undrawn would not do, since the remark depends on whether the still is planned.
    no_landing.stills.pop_back();
    no_landing.gameplay = clip(20, 7);
    auto rendering = build(no_landing, "stand", unchecked);
    EXPECT_EQ(rendering.captions, (std::vector<std::string>{"1 · Where to stand", "landing not checked yet",
                                                            "Drawing the clip…", "35%"}));
    // The index of "35%" in the captions, counted from zero, so it moves whenever a caption is
    // added before it.
    EXPECT_EQ(rendering.progress_part, 3u);

    auto film = build(entry({}, clip(75, 75)), "gameplay");
    // 75 frames at 30 per second last 2.5 seconds.
    EXPECT_EQ(film.captions, (std::vector<std::string>{"Smoke", "Jump", "2.5 s"}));
    EXPECT_EQ(film.tag, "Gameplay · Throw");
    EXPECT_EQ(film.alt, "Clip of the throw");
    EXPECT_FALSE(film.progress_part);
    EXPECT_EQ(build(entry({}, clip(60, 60, {})), "gameplay").tag, "Gameplay") << "a clip without marks";

    ShowcaseEntryState paused = entry({});
    paused.status = ShowcaseStatus::paused;
    // The pause notice comes last, after the captions of the step that is still shown.
    EXPECT_EQ(build(paused, std::nullopt).captions.back(), "Drawing the pictures is paused while CS2 is running.");
}

TEST(ZeduvaViewer, EmptyBlockByState)
{
    // `key` false means the state's key is removed before the viewer is built.
    struct Case {
        ShowcaseStatus status;
        std::optional<ShowcaseReason> reason;
        bool key;
        const char* message_id;
        bool link;
    };
    // The first three cases are empty for want of a key, so even a ready status reads as
    // preparing. The unavailable ones keep their key and are empty through the status, and only a
    // missing install offers a link.
    const Case cases[] = {
        {ShowcaseStatus::preparing, std::nullopt, false, "showcase-preparing", false},
        {ShowcaseStatus::paused, std::nullopt, false, "showcase-paused", false},
        {ShowcaseStatus::ready, std::nullopt, false, "showcase-preparing", false},
        {ShowcaseStatus::unavailable, ShowcaseReason::no_install, true, "showcase-no-install", true},
        {ShowcaseStatus::unavailable, ShowcaseReason::no_map, true, "showcase-no-map", false},
        {ShowcaseStatus::unavailable, ShowcaseReason::refused, true, "showcase-failed", false},
    };
    // Uses the same languages as the localizer in build, so both look up the same texts.
    auto localizer = test::localizer_of("en", "en");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message_id);
        // All stills are drawn here, so the empty block can't come from a lack of pictures.
        ShowcaseEntryState state = entry({});
        state.status = c.status;
        state.reason = c.reason;
        if (!c.key)
            state.key.reset();
        ShowcaseViewer viewer = build(state, std::nullopt);
        ASSERT_TRUE(viewer.empty);
        EXPECT_EQ(viewer.empty->heading, "Mirage");
        EXPECT_EQ(viewer.empty->message, i18n::localizer::text(*localizer, c.message_id));
        EXPECT_EQ(viewer.empty->link.has_value(), c.link);
        EXPECT_FALSE(viewer.picture);
        EXPECT_TRUE(viewer.picks.empty());
        EXPECT_TRUE(viewer.captions.empty());
        // The script's data is filled in even when there is nothing to show.
        EXPECT_NE(viewer.config.find(R"("kind":"zeduva")"), std::string::npos);
    }
}

TEST(ZeduvaViewer, ScriptDataCarriesTheAskAndTheWholeState)
{
    auto viewer = build(entry({}, clip(90, 30)), "aim");
    // A prefix check on raw text, so the order of the JSON members matters as well as their
    // values. The revision 3 comes from the ask in build, and the ids appear unescaped, unlike in
    // picture addresses.
    EXPECT_TRUE(viewer.config.starts_with(
        R"({"kind":"zeduva","asks":[{"arena":"a b","zeduva":"z/1","part":"all","revision":3}],"states":[{"arena":"a b","zeduva":"z/1","status":"rendering",)"))
        << viewer.config;
    EXPECT_NE(viewer.config.find(R"("stills":[{"id":"stand","kind":"stand","done":true})"), std::string::npos)
        << viewer.config;
    EXPECT_NE(viewer.config.find(R"("gameplay":{"frames":90,"done":30,)"), std::string::npos) << viewer.config;
    EXPECT_NE(viewer.config.find(R"("view":"aim","chapters":[])"), std::string::npos);
    EXPECT_NE(viewer.config.find(R"("shots":["Gameplay · Throw","Gameplay · Flight","Gameplay · Landing"])"), std::string::npos) << viewer.config;
}

TEST(ZeduvaViewer, PictureAddresses)
{
    // Each of the three parts is escaped on its own, so a slash inside an id stays within its path
    // segment.
    const std::string entry_base = training::showcase::zeduva_picture_base("a/b", "z 1", "1.4/r8");
    EXPECT_EQ(entry_base, "/showcase/zeduva/a%2Fb/z%201/1.4%2Fr8");
    auto path = training::showcase::picture_paths(entry_base);
    EXPECT_EQ(path("aim", true), entry_base + "/aim.thumb.jpg");
    EXPECT_EQ(path("aim", false), entry_base + "/aim.jpg");
    // An empty name is not treated specially; it simply leaves the extension after the slash.
    EXPECT_EQ(path("", false), entry_base + "/.jpg");
    EXPECT_EQ(path("aim", true), path("aim", true)) << "the same answer however often it is asked";
    // Whoever passes a name that needs escaping has to escape it first.
    EXPECT_EQ(training::showcase::picture_path("/b", "a b", false), "/b/a b.jpg") << "the name is not encoded";
}

} // namespace
