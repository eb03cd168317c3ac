// The arena page's viewer: what is shown large for each combination of clip, poster and view, the strip, the
// captions of a clip, the seconds in the page's language and the script data.
#include "core/training/showcase/arena_viewer.h"

#include "core/tests/languages.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace {

using showcase::ShowcaseEntryState;
using showcase::ShowcaseGameplay;
using showcase::ShowcaseStatus;
using training::showcase::arena_viewer;

// A state with three planned stills, start, overview and aim, and overview as the poster. The
// flags say whether the first two are drawn; aim is drawn in every state made here, so the tests
// can show that being drawn is not enough for a still to be offered. The arena id holds a space to
// make its escaping visible in the picture paths.
ShowcaseEntryState entry(bool start_drawn, bool overview_drawn, std::optional<ShowcaseGameplay> clip = std::nullopt)
{
    ShowcaseEntryState state;
    state.arena = "a b";
    state.status = ShowcaseStatus::preparing;
    state.key = "b1-r8-1";
    state.stills = {{"start", "start", start_drawn}, {"overview", "overview", overview_drawn}, {"aim", "aim", true}};
    state.poster = "overview";
    state.gameplay = std::move(clip);
    return state;
}

// done against frames decides how far the clip is: 120 of 120 is complete, 30 of 120 is a quarter.
// seconds is passed on its own and need not agree with frames and fps.
ShowcaseGameplay clip(std::uint32_t frames, std::uint32_t done, double seconds, std::string difficulty = "Hard")
{
    ShowcaseGameplay gameplay;
    gameplay.frames = frames;
    gameplay.done = done;
    gameplay.fps = 60;
    gameplay.seconds = seconds;
    gameplay.difficulty = std::move(difficulty);
    gameplay.kills = 2;
    return gameplay;
}

// The start of every expected picture path: the arena id with its space escaped, then the key that
// entry() sets.
const std::string base = "/showcase/arena/a%20b/b1-r8-1";

TEST(ArenaViewer, WhatIsShownLarge)
{
    auto localizer = test::localizer_of("en", "en");
    struct Case {
        const char* name;
        ShowcaseEntryState state;
        std::optional<std::string> view;
        std::optional<std::string> picture;
        bool clip_shown;
    };
    // The rows pin an order of preference: a view naming a drawn still, then a complete clip, then
    // the drawn poster, then the first drawn still. A view that cannot be met, such as a still not
    // drawn or a clip half done, falls through to the next choice and is not an error.
    const Case cases[] = {
        {"a complete clip wins over the poster", entry(true, true, clip(120, 120, 2.4)), std::nullopt,
         base + "/overview.jpg", true},
        {"a view naming a drawn still", entry(true, true, clip(120, 120, 2.4)), "start", base + "/start.jpg", false},
        {"a view naming a still not drawn", entry(false, true), "start", base + "/overview.jpg", false},
        {"the poster", entry(true, true), std::nullopt, base + "/overview.jpg", false},
        {"the first drawn still without a drawn poster", entry(true, false), std::nullopt, base + "/start.jpg",
         false},
        {"gameplay asked while the clip is drawn", entry(true, true, clip(120, 60, 2.4)), "gameplay",
         base + "/overview.jpg", false},
        {"a still of no labelled kind is no view", entry(true, false), "aim", base + "/start.jpg", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto viewer = arena_viewer(*localizer, c.state, "Arena", "/dashboard/game", c.view, false);
        // Picture and canvas are checked together, since a complete clip keeps the poster as its
        // picture and only adds the canvas.
        EXPECT_EQ(viewer.picture, c.picture);
        EXPECT_EQ(viewer.canvas, c.clip_shown);
        EXPECT_EQ(viewer.empty, std::nullopt);
    }
}

TEST(ArenaViewer, NothingDrawnOrUnavailableGivesTheStateLine)
{
    auto localizer = test::localizer_of("en", "en");
    // The aim still is drawn even here, yet it does not count, so there is nothing to show large.
    auto none = entry(false, false);
    EXPECT_TRUE(arena_viewer(*localizer, none, "Arena", "/dashboard/game", std::nullopt, false).empty);
    auto unavailable = entry(true, true);
    // The status outranks the pictures: both stills are drawn, and the state line is given all the
    // same. With this reason it carries a link to the address passed in.
    unavailable.status = ShowcaseStatus::unavailable;
    unavailable.reason = showcase::ShowcaseReason::no_install;
    auto viewer = arena_viewer(*localizer, unavailable, "Arena", "/dashboard/game", std::nullopt, true);
    ASSERT_TRUE(viewer.empty);
    ASSERT_TRUE(viewer.empty->link);
    EXPECT_EQ(viewer.empty->link->href, "/dashboard/game");
    EXPECT_TRUE(viewer.note);
}

TEST(ArenaViewer, TheStripAndTheCaptions)
{
    auto localizer = test::localizer_of("en", "en");
    // 30 of 120 frames make the 25 expected below. The clip is not complete and the poster not
    // drawn, so the start still is the one shown, which is why its tile is the current one.
    auto drawing = arena_viewer(*localizer, entry(true, false, clip(120, 30, 2.4)), "A", "/g", std::nullopt, false);
    ASSERT_EQ(drawing.picks.size(), 3u) << "the clip, start and overview; the aim still has no tile here";
    EXPECT_EQ(drawing.picks[0].id, "gameplay");
    EXPECT_EQ(drawing.picks[0].picture, std::nullopt);
    EXPECT_EQ(drawing.picks[1].picture, base + "/start.thumb.jpg");
    EXPECT_EQ(drawing.picks[2].picture, std::nullopt);
    EXPECT_EQ(drawing.drawing, 25u);
    EXPECT_EQ(drawing.captions, (std::vector<std::string>{"Drawing the clip…", "25%"}));
    // A zero-based index into the captions checked just above, where entry 1 is "25%".
    EXPECT_EQ(drawing.progress_part, 1u) << "the percent is the part the script rewrites";
    // The links: the clip is an entry of its own, disabled with its percent until it is complete; a drawn still
    // links to its view and is marked while shown; a still not drawn is disabled.
    EXPECT_TRUE(drawing.picks[0].clip);
    EXPECT_FALSE(drawing.picks[0].href);
    EXPECT_EQ(drawing.picks[0].pending, "25%");
    EXPECT_TRUE(drawing.picks[0].progress);
    EXPECT_EQ(drawing.picks[1].href, "?view=start");
    EXPECT_TRUE(drawing.picks[1].current);
    EXPECT_FALSE(drawing.picks[2].href);
    // A still that is waiting shows an ellipsis and no percent, and is not marked as progress.
    EXPECT_EQ(drawing.picks[2].pending, "…");
    EXPECT_FALSE(drawing.picks[2].progress);
    // With all 120 frames done the clip's tile turns into a link and becomes the current one,
    // while its pending text and the progress part go away.
    auto played = arena_viewer(*localizer, entry(true, true, clip(120, 120, 2.4)), "A", "/g", std::nullopt, false);
    EXPECT_EQ(played.picks[0].href, "?view=gameplay");
    EXPECT_TRUE(played.picks[0].current);
    EXPECT_FALSE(played.picks[0].pending);
    EXPECT_FALSE(played.picks[2].current) << "the poster is under the clip, not shown";
    EXPECT_FALSE(played.progress_part);

    // 120 frames at 60 a second cover 2 s. For a gameplay of 2.4 s the caption gives just its
    // length; for one of 12 s, further down, it says that only the first 2 s are shown.
    auto short_clip = arena_viewer(*localizer, entry(true, true, clip(120, 120, 2.4)), "A", "/g", std::nullopt, false);
    ASSERT_FALSE(short_clip.captions.empty());
    EXPECT_EQ(short_clip.captions[0], "2.4 s");
    EXPECT_NE(std::find(short_clip.captions.begin(), short_clip.captions.end(), "Bots: Hard"),
              short_clip.captions.end());
    auto long_clip =
        arena_viewer(*localizer, entry(true, true, clip(120, 120, 12, "custom")), "A", "/g", std::nullopt, false);
    EXPECT_EQ(long_clip.captions[0], "First 2 s of 12 s");
    for (const auto& caption : long_clip.captions)
        EXPECT_EQ(caption.find("Bots:"), std::string::npos) << "no level line for a custom difficulty";
    auto stills = arena_viewer(*localizer, entry(true, true), "A", "/g", std::nullopt, false);
    EXPECT_EQ(stills.captions, std::vector<std::string>{"Pictures only, no gameplay clip"});
}

TEST(ArenaViewer, TheStripHoldsAtMostFourStillsNumberedByTheirPlaceInThePlan)
{
    auto localizer = test::localizer_of("en", "en");
    auto state = entry(true, true);
    // Five drawn stills and no clip, so the strip holds stills alone and its labels can be
    // compared as a whole. v1 and v2 are numbered by their places 1 and 2, start and overview go
    // by their own names, and v5 stands fifth and gets no tile.
    state.stills = {{"v1", "view", true},     {"v2", "view", true}, {"start", "start", true},
                    {"overview", "overview", true}, {"v5", "view", true}};
    auto viewer = arena_viewer(*localizer, state, "A", "/g", std::nullopt, false);
    std::vector<std::string> labels;
    for (const auto& pick : viewer.picks)
        labels.push_back(pick.label);
    EXPECT_EQ(labels, (std::vector<std::string>{"View 1", "View 2", "Start", "Overview"}));
    EXPECT_EQ(arena_viewer(*localizer, state, "A", "/g", std::string("v5"), false).picture, base + "/overview.jpg")
        << "a still past the strip is no view of its own";

    // A still of another kind takes its place in the numbering but no tile.
    state.stills = {{"v1", "view", true}, {"aim", "aim", true}, {"v3", "view", true}};
    // The vector is used again; without this the four labels from above would stay in front of the
    // new ones.
    labels.clear();
    for (const auto& pick : arena_viewer(*localizer, state, "A", "/g", std::nullopt, false).picks)
        labels.push_back(pick.label);
    EXPECT_EQ(labels, (std::vector<std::string>{"View 1", "View 3"}));
}

TEST(ArenaViewer, SecondsAndScriptData)
{
    auto localizer = test::localizer_of("en", "en");
    // Rounded to one decimal, with a closing zero left out: 2.96 becomes 3.0 and reads "3", 2.94
    // becomes 2.9. A negative length and a NaN both read "0", so neither reaches the page.
    EXPECT_EQ(training::showcase::seconds_text(2.96, *localizer), "3");
    EXPECT_EQ(training::showcase::seconds_text(2.94, *localizer), "2.9");
    EXPECT_EQ(training::showcase::seconds_text(-1, *localizer), "0");
    EXPECT_EQ(training::showcase::seconds_text(std::nan(""), *localizer), "0");
    auto state = entry(true, true);
    showcase::ShowcaseAsk ask{state.arena, state.zeduva, showcase::Part::all, std::nullopt};
    auto data = training::showcase::viewer_controls(*localizer, "arena", std::span(&ask, 1), std::span(&state, 1),
                                                    std::nullopt);
    // Compared as the start of the text, so the order of the members is pinned too. An absent
    // zeduva or reason is written as null and not left out.
    EXPECT_TRUE(data.starts_with(R"({"kind":"arena","asks":[{"arena":"a b","zeduva":null,"part":"all"}],)"
                                 R"("states":[{"arena":"a b","zeduva":null,"status":"preparing","reason":null,)"
                                 R"("key":"b1-r8-1","stills":[{"id":"start","kind":"start","done":true},)"))
        << data;
    EXPECT_NE(data.find(R"("poster":"overview","gameplay":null}],"view":null,"chapters":[],)"), std::string::npos)
        << "the states whole, as the states route answers them: " << data;
    EXPECT_NE(data.find(R"("shots":[]})"), std::string::npos) << "only a zeduva stage has shot texts: " << data;
    // The last argument is the revision, and it turns up in the ask. The ask built above without
    // one has no revision member at all, not a null.
    auto asked = arena_viewer(*localizer, state, "A", "/g", std::nullopt, false, 7);
    EXPECT_TRUE(asked.config.starts_with(R"({"kind":"arena","asks":[{"arena":"a b","zeduva":null,"part":"all","revision":7}],)"))
        << "the ask goes back with the revision the page asked about: " << asked.config;
    // Without asks and states both arrays are written empty, and the view is passed on as given
    // although "x" names no still here.
    auto empty = training::showcase::viewer_controls(*localizer, "zeduva", {}, {}, "x");
    EXPECT_NE(empty.find(R"("asks":[],"states":[],"view":"x")"), std::string::npos) << empty;
    EXPECT_NE(empty.find(R"("shots":["Gameplay · Throw","Gameplay · Flight","Gameplay · Landing"]})"),
              std::string::npos)
        << "the zeduva page has its three shot texts, in the order of the clip: " << empty;
}

// A shot's label names the clip and the shot; a shot whose text no bundle has is named by its id, and only its label
// shows that.
TEST(ArenaViewer, GameplayShotLabels)
{
    auto english = test::localizer_of("en", "en");
    EXPECT_EQ(training::showcase::gameplay_shot_label(*english, "showcase-shot-throw"), "Gameplay · Throw");
    EXPECT_EQ(training::showcase::gameplay_shot_label(*english, "showcase-shot-landing"), "Gameplay · Landing");

    // A bundle with wording of its own and no text for the flight shot. "Film" proves that the
    // label is taken from the bundle, and the gap provides the case of a missing text.
    const std::string training = "showcase-gameplay-shot = Film · { $shot }\n"
                                 "showcase-shot-throw = Throw\n"
                                 "showcase-shot-landing = Landing\n";
    const std::array<i18n::FtlSource, 1> files{{{"training", training}}};
    const std::array<i18n::LocaleSource, 1> table{{{"en", files}}};
    auto resources = i18n::parse_resources(table).value();
    i18n::LocaleInfo row;
    row.code = "en";
    row.native_name = "English";
    row.format_locale = "en";
    auto localizer = i18n::localizer::new_localizer(resources, std::span(&row, 1), "en");
    EXPECT_EQ(training::showcase::gameplay_shot_label(*localizer, "showcase-shot-throw"), "Film · Throw");
    // The missing text affects only the inserted part: the id takes the place of the shot, while
    // the frame around it still resolves.
    EXPECT_EQ(training::showcase::gameplay_shot_label(*localizer, "showcase-shot-flight"), "Film · showcase-shot-flight");
    auto data = training::showcase::viewer_controls(*localizer, "zeduva", {}, {}, std::nullopt);
    // A missing text must not shorten the list. All three entries stay, so their positions still
    // follow the clip: throw, flight, landing.
    EXPECT_NE(data.find(R"("shots":["Film · Throw","Film · showcase-shot-flight","Film · Landing"])"),
              std::string::npos)
        << data;
}

} // namespace
