// The overlay's cards of the sample routines and bootcamps, and its greeting, in English.
#include "core/overlay/cards.h"
#include "core/overlay/samples.h"

#include "core/cards/map_label.h"

#include "core/tests/languages.h"

#include <gtest/gtest.h>

namespace {

using routes::overlay::OverlayBootcamp;
using routes::overlay::OverlayRoutine;

// Holds the English localizer for as long as a test runs; texts() lends it out by reference to the
// card functions.
class OverlayCards : public testing::Test {
protected:
    std::shared_ptr<const i18n::Localizer> english = test::english_localizer();
    const i18n::Localizer& texts() const { return *english; }
};

TEST_F(OverlayCards, TheSampleRoutinesAreNumberedWithTheirTonesAndMaps)
{
    auto samples = routes::overlay::sample_entries();
    std::vector<std::string> numbers;
    std::vector<std::string_view> tones;
    for (std::size_t i = 0; i < samples.routines.size(); ++i) {
        auto card = routes::overlay::routine_card(texts(), i, samples.routines[i]);
        numbers.push_back(card.number);
        tones.push_back(card.tone);
    }
    // The loop passes positions from 0, and the card counts from 1.
    EXPECT_EQ(numbers, (std::vector<std::string>{"01", "02", "03", "04"}));
    // Follows from the slugs, so renaming a sample can change its tone. The bytes of
    // "aim-warmup-15" add up to 1171, which wraps to 147; its low two bits are 3, the index of
    // "hatch".
    EXPECT_EQ(tones, (std::vector<std::string_view>{"hatch", "lime", "dots", "lines"}));

    auto spray = routes::overlay::routine_card(texts(), 2, samples.routines[2]);
    EXPECT_EQ(spray.href, "/overlay/play/routine/spray-control");
    EXPECT_EQ(spray.title, "Spray control: AK i M4");
    // The labels of the maps' ids, as the training pages make them.
    EXPECT_EQ(spray.map, training::map_label_from_id("aim_botz"));
    EXPECT_EQ(spray.maps, (std::vector<std::string>{training::map_label_from_id("aim_botz"),
                                                    training::map_label_from_id("de_dust2")}));
    EXPECT_EQ(spray.minutes, "20 min");
    EXPECT_EQ(spray.drills, "5 drills");
    EXPECT_EQ(spray.by, "by tolvo");

    // A routine without maps, at position 9 to reach a number that needs no leading zero. Its
    // single drill also checks the singular form of the text.
    OverlayRoutine bare{"", "Nothing", "x", {}, 1, 1};
    auto empty = routes::overlay::routine_card(texts(), 9, bare);
    EXPECT_EQ(empty.number, "10");
    EXPECT_EQ(empty.map, "");
    EXPECT_TRUE(empty.maps.empty());
    EXPECT_EQ(empty.tone, "lime");
    EXPECT_EQ(empty.drills, "1 drill");
}

TEST_F(OverlayCards, BootcampDaysAreClampedIntoTheBootcamp)
{
    auto samples = routes::overlay::sample_entries();
    auto faceit = routes::overlay::bootcamp_card(texts(), samples.bootcamps[0]);
    EXPECT_EQ(faceit.day_number, "04");
    EXPECT_EQ(faceit.days_number, "07");
    // Day 4 of 7 leaves three days done, one today and three ahead.
    EXPECT_EQ(faceit.steps, (std::vector<std::string_view>{"done", "done", "done", "today", "ahead", "ahead", "ahead"}));
    EXPECT_FALSE(faceit.is_final);
    EXPECT_EQ(faceit.tone, "hatch");
    EXPECT_EQ(faceit.routine_title, "Aim warm-up 15");
    EXPECT_EQ(faceit.routine_line, "15 min \u00b7 6 drills");
    EXPECT_EQ(faceit.day_text, "Day 4 of 7");
    auto entry = routes::overlay::bootcamp_card(texts(), samples.bootcamps[1]);
    EXPECT_TRUE(entry.is_final);
    // Shows that the tone comes from today's routine, "mirage-a-execs", whose sum of 1352 has low
    // bits 0. The bootcamp's own slug, "entry-week", adds up to 1035 and would give "hatch".
    EXPECT_EQ(entry.tone, "lime");

    struct Case {
        std::uint8_t day, days;
        std::string shown, length;
        std::size_t today; // the step marked today, counted from 0; steps.size() for none
        bool is_final;
    };
    // Day 0 is raised to 1, so the first step is today; day 9 is lowered to 7, which marks the
    // last step and makes it final. In the last case there are no steps, and equal day and length
    // still do not count as final.
    const Case cases[] = {{0, 7, "01", "07", 0, false}, {9, 7, "07", "07", 6, true}, {0, 0, "00", "00", 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.day) << " of " << int(c.days));
        OverlayBootcamp bootcamp{"b", "B", "a", samples.routines[0], c.day, c.days};
        auto card = routes::overlay::bootcamp_card(texts(), bootcamp);
        EXPECT_EQ(card.day_number, c.shown);
        EXPECT_EQ(card.days_number, c.length);
        EXPECT_EQ(card.steps.size(), c.days);
        // Steps are counted from 0 here but from 1 in bootcamp_card, so the expected index is the
        // shown day less one.
        for (std::size_t d = 0; d < card.steps.size(); ++d)
            EXPECT_EQ(card.steps[d], d < c.today ? "done" : d == c.today ? "today" : "ahead");
        EXPECT_EQ(card.is_final, c.is_final);
    }
}

TEST_F(OverlayCards, GreetingPassesOverBlankAndPlaceholderNames)
{
    struct Case {
        std::string name;
        std::string display_name;
        std::string nickname;
        std::string greeting;
    };
    // The blanks include a no-break space and an ideographic space, which take several bytes in
    // UTF-8, so trimming byte by byte for ASCII blanks would not pass.
    const std::vector<Case> cases = {
        {"display name trimmed", "  Nova\u00a0", "nick", "Ready, Nova?"},
        {"blank display name", " \t ", "nick", "Ready, nick?"},
        {"placeholder display name", "Steam 76561198000000001", " nick ", "Ready, nick?"},
        {"both passed over", "", "Steam 76561198000000001", "Ready?"},
        {"both blank", "\u3000", " ", "Ready?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        contract::Me me;
        me.display_name = c.display_name;
        // The same id in all cases; it is what makes "Steam 76561198000000001" the placeholder and
        // not an ordinary name.
        me.steam.steam_id64 = "76561198000000001";
        me.steam.nickname = c.nickname;
        EXPECT_EQ(routes::overlay::greeting(texts(), me), c.greeting);
    }
}

} // namespace
