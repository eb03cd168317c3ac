// The set page's viewer: which chapter is shown large, its numbered strip (the window, the links, the current
// chapter, the tiles still waiting), the more link of a long set, the captions, the state line of a set with no
// picture yet, and the chapters in the script data.
#include "core/training/showcase/set_viewer.h"

#include "core/tests/languages.h"

#include <gtest/gtest.h>

namespace {

using showcase::ShowcaseEntryState;
using showcase::ShowcaseReason;
using showcase::ShowcaseStatus;
using training::showcase::SetPageData;
using training::showcase::set_thumbnail;
using training::showcase::set_viewer;

// An arena's entry: its start still drawn or not, and its poster (the overview) drawn or not.
ShowcaseEntryState entry(std::string arena, bool start_drawn, bool poster_drawn = false)
{
    ShowcaseEntryState state;
    state.arena = std::move(arena);
    state.status = ShowcaseStatus::ready;
    state.key = "b1-r8-1";
    // The status stays ready even when neither still is drawn, so a test can tell a finished
    // status from a picture that exists. The viewer has to go by the drawn flags.
    state.stills = {{"s0", "start", start_drawn}, {"s1", "overview", poster_drawn}};
    state.poster = "s1";
    return state;
}

ShowcaseEntryState unavailable(std::string arena, std::optional<ShowcaseReason> reason)
{
    // No key, stills or poster are set, so such an entry can never supply a picture, only a reason
    // for the state line.
    ShowcaseEntryState state;
    state.arena = std::move(arena);
    state.status = ShowcaseStatus::unavailable;
    state.reason = reason;
    return state;
}

// A set of `count` arenas "a0", "a1", ... whose entries are `states` (fewer when the showcase answered fewer).
SetPageData set_of(std::size_t count, std::vector<ShowcaseEntryState> states)
{
    SetPageData data;
    // Chapter i gets the id "a" plus i, which the tests repeat in their entries so that chapter
    // and state at one position name the same arena.
    for (std::size_t i = 0; i < count; ++i)
        data.chapters.push_back({"a" + std::to_string(i), "Arena " + std::to_string(i), "Mirage", 1});
    data.states = std::move(states);
    data.arena_count = count;
    data.title = "My set";
    return data;
}

std::string picture(const std::string& arena, const std::string& still)
{
    // The middle segment is the key that entry() sets. Change the two together, or every expected
    // picture path stops matching.
    return "/showcase/arena/" + arena + "/b1-r8-1/" + still;
}

TEST(SetThumbnail, TheWindowOfPositions)
{
    // The two lists run in parallel: position i takes its picture base from one and its key from
    // the other. A missing base stands for a chapter whose picture is not there yet.
    const std::vector<std::optional<std::string>> bases{"b0", std::nullopt, "b2"};
    const std::vector<std::string> keys{"k0", "k1", "k 2"};
    // The numbers are the current position, the first position, the end (not included) and the
    // most tiles to show.
    auto strip = set_thumbnail(bases, keys, 2, 0, 3, 8);
    ASSERT_EQ(strip.size(), 3u);
    using training::showcase::ShowcasePick;
    // Labels count from 1 while positions count from 0. The tile adds ".thumb.jpg" to the base,
    // and the link carries the key percent-encoded, so "k 2" becomes k%202 while the id keeps its
    // space.
    EXPECT_EQ(strip[0], (ShowcasePick{.id = "k0", .label = "1", .picture = "b0.thumb.jpg", .href = "?view=k0"}));
    // A waiting tile keeps its number, so later tiles do not shift, but it has no id and no link
    // to follow.
    EXPECT_EQ(strip[1], (ShowcasePick{.id = "", .label = "2", .pending = "…"}));
    EXPECT_EQ(strip[2], (ShowcasePick{
                            .id = "k 2", .label = "3", .picture = "b2.thumb.jpg", .href = "?view=k%202", .current = true}));
    // A position without a picture is never current.
    EXPECT_FALSE(set_thumbnail(bases, keys, 1, 0, 3, 8)[1].current);

    struct Case {
        const char* name;
        std::size_t first, end, limit;
        std::vector<std::string> labels;
    };
    const std::vector<std::optional<std::string>> twelve(12, std::string("b"));
    const std::vector<std::string> twelve_keys(12, "k");
    // The positions are unsigned, so an end below the first must give an empty strip and not wrap
    // round to a huge count. From 9 to 11 gives positions 9 and 10, labelled "10" and "11"; with a
    // limit of 7, twelve positions stop at label "7".
    const Case cases[] = {
        {"end not above first", 3, 3, 8, {}},
        {"end below first", 5, 2, 8, {}},
        {"a limit of 0", 0, 12, 0, {}},
        {"twelve positions, seven shown", 0, 12, 7, {"1", "2", "3", "4", "5", "6", "7"}},
        {"the tenth position", 9, 11, 8, {"10", "11"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> labels;
        for (const auto& pick : set_thumbnail(twelve, twelve_keys, 0, c.first, c.end, c.limit))
            labels.push_back(pick.label);
        EXPECT_EQ(labels, c.labels);
    }
}

TEST(SetViewer, WhichChapterIsShown)
{
    auto localizer = test::localizer_of("en", "en");
    struct Case {
        const char* name;
        SetPageData data;
        std::optional<std::string> view;
        std::optional<std::string> picture;
        std::string current; // the arena of the strip's current tile
    };
    // The choice falls back in steps. A named chapter wins if it has a picture; otherwise the
    // first chapter with one is shown, so a view of a1 with only a0 drawn gives a0. Within a
    // chapter the start still goes before the poster. In the last case a2 exists as a chapter but
    // has no entry, so the view finds nothing to show.
    const Case cases[] = {
        {"the first chapter with a picture", set_of(3, {entry("a0", false), entry("a1", true), entry("a2", true)}),
         std::nullopt, picture("a1", "s0.jpg"), "a1"},
        {"the chapter the view names", set_of(3, {entry("a0", true), entry("a1", true), entry("a2", true)}), "a2",
         picture("a2", "s0.jpg"), "a2"},
        {"a view naming a chapter without a picture", set_of(2, {entry("a0", true), entry("a1", false)}), "a1",
         picture("a0", "s0.jpg"), "a0"},
        {"the drawn poster when the start is not drawn", set_of(1, {entry("a0", false, true)}), std::nullopt,
         picture("a0", "s1.jpg"), "a0"},
        {"only the positions the showcase answered", set_of(3, {entry("a0", false)}), "a2", std::nullopt, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto viewer = set_viewer(*localizer, c.data, c.view, "/dashboard/game");
        EXPECT_EQ(viewer.kind, "set");
        EXPECT_TRUE(viewer.chapters);
        EXPECT_EQ(viewer.picture, c.picture);
        EXPECT_EQ(viewer.canvas, c.picture.has_value()) << "the chapters are played whenever one is shown";
        std::string current;
        // The ids are joined, not overwritten, so two tiles marked current would give something
        // like "a0a1" and fail the comparison.
        for (const auto& pick : viewer.picks)
            if (pick.current)
                current += pick.id;
        EXPECT_EQ(current, c.current);
        if (c.picture) {
            EXPECT_EQ(viewer.alt, "The arena's starting point");
            EXPECT_EQ(viewer.tag, "Start");
            EXPECT_FALSE(viewer.empty);
        } else {
            // Without a picture the viewer gives the state line instead of the strip: the two are
            // never filled together.
            EXPECT_TRUE(viewer.empty);
            EXPECT_TRUE(viewer.picks.empty());
        }
    }
}

TEST(SetViewer, TheStripOfALongSetAndTheCaptions)
{
    auto localizer = test::localizer_of("en", "en");
    // Eight and nine sit on either side of the strip's limit. Eight chapters all get a tile; with
    // nine, the strip stops at seven and the more link stands for the other two, 9 - 7 = 2.
    for (std::size_t count : {8u, 9u}) {
        SCOPED_TRACE(count);
        std::vector<ShowcaseEntryState> states;
        // Only the second arena lacks its start still, which shows that a gap inside the strip
        // leaves a waiting tile and does not shorten the strip.
        for (std::size_t i = 0; i < count; ++i)
            states.push_back(entry("a" + std::to_string(i), i != 1));
        auto viewer = set_viewer(*localizer, set_of(count, states), std::nullopt, "/dashboard/game");
        // The checks below index up to tile 6, so a wrong size has to end the test here.
        ASSERT_EQ(viewer.picks.size(), count == 8 ? 8u : 7u);
        EXPECT_EQ(viewer.picks[0].picture, picture("a0", "s0.thumb.jpg"));
        EXPECT_EQ(viewer.picks[0].id, "a0");
        EXPECT_EQ(viewer.picks[1].picture, std::nullopt) << "the second arena's start is not drawn yet";
        EXPECT_EQ(viewer.picks[6].label, "7");
        if (count == 9)
            EXPECT_EQ(viewer.more, (training::showcase::ShowcaseMore{"#arenas-heading", "+2 more"}));
        else
            EXPECT_FALSE(viewer.more);
        EXPECT_EQ(viewer.captions,
                  (std::vector<std::string>{"Arena 1 of " + std::to_string(count), "Arena 0", "Mirage"}));
    }
    auto paused = set_of(2, {entry("a0", true), entry("a1", false)});
    // The chapter on show has its picture, yet another entry's pause still adds a line after the
    // usual captions. In the loop above, an undrawn entry with the ready status adds none.
    paused.states[1].status = ShowcaseStatus::paused;
    auto viewer = set_viewer(*localizer, paused, "a0", "/dashboard/game");
    EXPECT_EQ(viewer.captions.back(), "Drawing the pictures is paused while CS2 is running.");
}

TEST(SetViewer, TheStateLineOfASetWithoutPictures)
{
    auto localizer = test::localizer_of("en", "en");
    auto no_map = unavailable("a0", ShowcaseReason::no_map);
    auto no_device = unavailable("a1", ShowcaseReason::no_device);
    auto paused = entry("a2", false);
    paused.status = ShowcaseStatus::paused;
    struct Case {
        const char* name;
        std::vector<ShowcaseEntryState> states;
        std::string message;
    };
    // One message speaks for the whole set. An entry that is still waiting or paused outweighs
    // those that failed, since a picture may yet come. The missing map is named only when every
    // answered entry gives that reason; mixed reasons get the general line. The set has three
    // arenas but at most two entries here, so arenas without an answer do not change the message.
    const Case cases[] = {
        {"no answers", {}, "Preparing the pictures…"},
        {"every entry without its map", {no_map, unavailable("a1", ShowcaseReason::no_map)},
         "The map of this arena is not installed, so the pictures cannot be drawn."},
        {"reasons that differ", {no_map, no_device}, "The pictures could not be drawn."},
        {"one entry still on its way", {no_map, entry("a1", false)}, "Preparing the pictures…"},
        {"one entry paused", {no_map, paused}, "Drawing the pictures is paused while CS2 is running."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto viewer = set_viewer(*localizer, set_of(3, c.states), std::nullopt, "/dashboard/game");
        ASSERT_TRUE(viewer.empty);
        EXPECT_EQ(viewer.empty->heading, "My set");
        EXPECT_EQ(viewer.empty->message, c.message);
        EXPECT_FALSE(viewer.picture);
    }
}

TEST(SetViewer, TheScriptDataCarriesTheChapters)
{
    auto localizer = test::localizer_of("en", "en");
    auto data = set_of(2, {entry("a0", true), entry("a1", false)});
    // The space shows where encoding applies: the script data keeps the arena id as "a 1" and only
    // the link turns it into a%201. The state's id changes too, so that it still matches its
    // chapter.
    data.chapters[1].arena = "a 1";
    data.states[1].arena = "a 1";
    auto viewer = set_viewer(*localizer, data, std::nullopt, "/dashboard/game");
    // The config is compared by fragments of text, so the order of the members inside each
    // fragment matters, while members after it can change freely.
    EXPECT_NE(viewer.config.find(R"({"kind":"set","asks":[{"arena":"a0","zeduva":null,"part":"lead","revision":1},)"),
              std::string::npos)
        << viewer.config;
    EXPECT_NE(viewer.config.find(R"("chapters":[{"arena":"a0","href":"?view=a0","caption":["Arena 1 of 2","Arena 0",)"
                                 R"("Mirage"]},{"arena":"a 1","href":"?view=a%201",)"),
              std::string::npos)
        << viewer.config;
}

} // namespace
