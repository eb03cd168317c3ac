/*
 * Checks how posters reach set cards and zeduva rows. Cards or rows become asks, an answer
 * function returns a state for them, and each state is matched back to its ask to give a slot with
 * a status, a picture or a line of text. The slot tests build the answers by hand; the fill tests
 * pass in a fake answer function and record what it was asked. Filling needs a showcase that can
 * draw, a bearer token and an answer function, and reports false without them.
 */
#include "core/training/posters.h"

#include "core/showcase/poster.h"
#include "core/showcase/showcase.h"
#include "core/tests/test_state.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using showcase::ShowcaseEntryState;
using showcase::ShowcaseStatus;

// Reports a renderer version, which is what makes the showcase count as able to draw, but has no
// process to hand out. The fill tests can thus run with the showcase on and no real renderer.
class DrawingHelper : public ports::RenderHelper {
public:
    std::optional<std::uint32_t> renderer_version() override { return 3; }
    std::unique_ptr<ports::HelperProcess> spawn_helper() override { return nullptr; }
};

// The id ends up in the slot name, the maps text becomes the tile, and a card without an arena has
// nothing to ask for.
training::sets::SetCard card(std::string id, std::optional<std::string> arena)
{
    training::sets::SetCard card;
    card.id = std::move(id);
    card.maps = "Mirage";
    card.poster_arena = std::move(arena);
    return card;
}

TEST(PosterSlot, LooksUpByArenaZeduvaAndRevision)
{
    // The arena id holds a space and a slash on purpose, to show that it is escaped in the picture
    // address.
    ShowcaseEntryState drawn;
    drawn.arena = "a b/c";
    drawn.status = ShowcaseStatus::ready;
    drawn.key = "k1";
    drawn.poster = "poster";
    // The last value says whether the still is drawn. The picture depends on it, as the second
    // entry shows with false.
    drawn.stills = {{"poster", "still", true}};
    ShowcaseEntryState rendering = drawn;
    rendering.status = ShowcaseStatus::rendering;
    rendering.stills = {{"poster", "still", false}};
    // Each state is stored beside the ask it answers, and the lookup compares the whole ask.
    std::vector<std::pair<showcase::ShowcaseAsk, ShowcaseEntryState>> answers{
        {showcase::poster_ask("a b/c", std::nullopt, 3), drawn},
        {showcase::poster_ask("r", std::nullopt, std::nullopt), rendering},
    };
    auto slot = showcase::poster_slot(answers, showcase::poster_ask("a b/c", std::nullopt, 3), "arena:x", "Mirage");
    ASSERT_TRUE(slot);
    // The slash becomes %2F, so the id stays a single segment of the path.
    EXPECT_EQ(slot->picture, "/showcase/arena/a%20b%2Fc/k1/poster");
    EXPECT_EQ(slot->status, "ready");
    EXPECT_EQ(slot->tile, "Mirage");
    EXPECT_EQ(slot->ask, showcase::ask_text(showcase::poster_ask("a b/c", std::nullopt, 3)));
    // The revision takes part in the lookup.
    EXPECT_EQ(showcase::poster_slot(answers, showcase::poster_ask("a b/c", std::nullopt, std::nullopt), "s", ""),
              std::nullopt);
    // The ask is found, so there is a slot with a status although its picture is still to come.
    auto waiting = showcase::poster_slot(answers, showcase::poster_ask("r", std::nullopt, std::nullopt), "s", "");
    ASSERT_TRUE(waiting);
    EXPECT_EQ(waiting->picture, std::nullopt);
    EXPECT_EQ(waiting->status, "rendering");
}

// A slot without its picture says that one is coming or why none will, in the words the arena page's viewer uses;
// one with its picture, or whose work is off or done without a poster, says nothing.
TEST(PosterSlot, SaysWhatIsComingUntilThePictureIs)
{
    using showcase::ShowcaseReason;
    struct Case {
        const char* name;
        ShowcaseStatus status;
        std::optional<ShowcaseReason> reason;
        bool drawn;
        // The expected text key, or nothing when the slot stays silent.
        std::optional<std::string> line;
    };
    // Reasons the user can understand have their own line: no install, no map, no device. Refused,
    // not found, failed and a missing reason share showcase-failed. While rendering, the drawn
    // still decides: the poster can be done before the clip, and then the waiting line goes away.
    const Case cases[] = {
        {"preparing", ShowcaseStatus::preparing, std::nullopt, false, "showcase-preparing"},
        {"drawing the clip", ShowcaseStatus::rendering, std::nullopt, false, "showcase-preparing"},
        {"drawing with the poster done", ShowcaseStatus::rendering, std::nullopt, true, std::nullopt},
        {"paused while the game runs", ShowcaseStatus::paused, std::nullopt, false, "showcase-paused"},
        {"no install", ShowcaseStatus::unavailable, ShowcaseReason::no_install, false, "showcase-no-install"},
        {"no map", ShowcaseStatus::unavailable, ShowcaseReason::no_map, false, "showcase-no-map"},
        {"no device", ShowcaseStatus::unavailable, ShowcaseReason::no_device, false, "showcase-no-device"},
        {"refused", ShowcaseStatus::unavailable, ShowcaseReason::refused, false, "showcase-failed"},
        {"gone", ShowcaseStatus::unavailable, ShowcaseReason::not_found, false, "showcase-failed"},
        {"failed", ShowcaseStatus::unavailable, ShowcaseReason::failed, false, "showcase-failed"},
        {"unavailable for no reason given", ShowcaseStatus::unavailable, std::nullopt, false, "showcase-failed"},
        {"done without a poster", ShowcaseStatus::ready, std::nullopt, false, std::nullopt},
        {"done", ShowcaseStatus::ready, std::nullopt, true, std::nullopt},
        {"off", ShowcaseStatus::off, std::nullopt, false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShowcaseEntryState state;
        state.arena = "a";
        state.status = c.status;
        state.reason = c.reason;
        state.key = "k";
        state.poster = "poster";
        // Only this flag varies between the cases that share a status, so a picture must appear
        // exactly when it is true.
        state.stills = {{"poster", "still", c.drawn}};
        std::vector<std::pair<showcase::ShowcaseAsk, ShowcaseEntryState>> answers{
            {showcase::poster_ask("a", std::nullopt, 1), state}};
        auto slot = showcase::poster_slot(answers, showcase::poster_ask("a", std::nullopt, 1), "arena:a", "Mirage");
        ASSERT_TRUE(slot);
        EXPECT_EQ(slot->picture.has_value(), c.drawn);
        EXPECT_EQ(slot->line, c.line);
    }
}

// The fixture is built anew for each test, so posters filled in and counts recorded by one test
// are not seen by the next.
class FillPosters : public ::testing::Test {
protected:
    // Two cards share an arena and one has none, which covers both the merging of asks and the
    // card that is passed over.
    std::vector<training::sets::SetCard> cards{card("s1", "a1"), card("s2", std::nullopt), card("s3", "a1")};
    // The token is what separates this context from the empty one that is turned down.
    contract::client::RequestContext api = [] {
        contract::client::RequestContext context;
        context.bearer_token = "token";
        return context;
    }();
    std::vector<std::size_t> asked; // the number of asks of each call
    // Answers each ask with a state that has just its arena set, so the status the cards show is
    // the default one. It records into the fixture and therefore must not outlive it.
    training::posters::AnswerStates answer = [this](std::span<const showcase::ShowcaseAsk> asks,
                                                    const contract::client::RequestContext&) {
        asked.push_back(asks.size());
        std::vector<ShowcaseEntryState> states;
        for (const auto& ask : asks) {
            ShowcaseEntryState state;
            state.arena = ask.arena;
            states.push_back(std::move(state));
        }
        return states;
    };
};

// Off comes in two forms: no showcase object, and one whose helper cannot render. In both the
// cards stay as they were and the answer function is not called.
TEST_F(FillPosters, ShowcaseOffLeavesTheCardsAlone)
{
    state::AppState state; // no showcase at all
    EXPECT_FALSE(training::posters::fill_posters(state, api, cards, answer));
    auto folder = std::filesystem::temp_directory_path() / "marrowfin-posters-off";
    state.showcase = std::make_shared<showcase::Showcase>(std::make_shared<ports::NoRenderHelper>(),
                                                          std::make_shared<ports::NoGameWatch>(), folder);
    EXPECT_FALSE(training::posters::fill_posters(state, api, cards, answer));
    EXPECT_TRUE(asked.empty());
    for (const auto& c : cards)
        EXPECT_EQ(c.poster, std::nullopt);
}

TEST_F(FillPosters, DrawingShowcaseFillsEachCardOnce)
{
    state::AppState state;
    auto folder = std::filesystem::temp_directory_path() / "marrowfin-posters-on";
    state.showcase = std::make_shared<showcase::Showcase>(std::make_shared<DrawingHelper>(),
                                                          std::make_shared<ports::NoGameWatch>(), folder);
    EXPECT_FALSE(training::posters::fill_posters(state, {}, cards, answer)); // no bearer token
    // An empty answer function is turned down like a missing token, before anything is asked. The
    // count checked below contains the one successful call alone.
    EXPECT_FALSE(training::posters::fill_posters(state, api, cards, nullptr));
    ASSERT_TRUE(training::posters::fill_posters(state, api, cards, answer));
    EXPECT_EQ(asked, (std::vector<std::size_t>{1})); // the repeated arena is asked once
    ASSERT_TRUE(cards[0].poster);
    EXPECT_EQ(cards[0].poster->slot, "set:s1");
    EXPECT_EQ(cards[0].poster->status, "preparing");
    EXPECT_EQ(cards[0].poster->tile, "Mirage");
    EXPECT_EQ(cards[1].poster, std::nullopt);
    // The single answer for the shared arena serves both cards, and each gets a slot named after
    // its own set.
    EXPECT_EQ(cards[2].poster->slot, "set:s3");
}

TEST_F(FillPosters, ZeduvaRowsAskWithTheArenasRevision)
{
    state::AppState state;
    auto folder = std::filesystem::temp_directory_path() / "marrowfin-posters-zeduvas";
    state.showcase = std::make_shared<showcase::Showcase>(std::make_shared<DrawingHelper>(),
                                                          std::make_shared<ports::NoGameWatch>(), folder);
    // The rows share one arena, so only the zeduva can tell their asks apart.
    std::vector<training::cards::ZeduvaRow> rows(3);
    rows[0].arena = rows[1].arena = rows[2].arena = "a1";
    rows[0].zeduva = "z1";
    rows[1].zeduva = "z2";
    rows[2].zeduva = "z1"; // the same zeduva twice is asked once
    rows[0].map = "Mirage";
    std::vector<showcase::ShowcaseAsk> seen;
    training::posters::AnswerStates answer_zeduvas = [&](std::span<const showcase::ShowcaseAsk> asks,
                                                         const contract::client::RequestContext&) {
        // The span only refers to the asks, so they are copied to be examined after the call.
        seen.assign(asks.begin(), asks.end());
        std::vector<ShowcaseEntryState> states;
        for (const auto& ask : asks) {
            if (ask.zeduva == "z2") // an ask the answer leaves out gets no slot
                continue;
            ShowcaseEntryState state;
            state.arena = ask.arena;
            state.zeduva = ask.zeduva;
            states.push_back(std::move(state));
        }
        return states;
    };
    std::vector<training::cards::ZeduvaRow> none;
    // Without rows there is nothing to ask, and the result is false.
    EXPECT_FALSE(training::posters::fill_zeduva_posters(state, api, none, 4, answer_zeduvas));
    ASSERT_TRUE(training::posters::fill_zeduva_posters(state, api, rows, 4, answer_zeduvas));
    // Three rows give two asks, in the order in which the zeduvas first appear, each with the
    // revision 4 passed in.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], showcase::poster_ask("a1", "z1", 4));
    EXPECT_EQ(seen[1], showcase::poster_ask("a1", "z2", 4));
    ASSERT_TRUE(rows[0].poster);
    // The slot name joins arena and zeduva.
    EXPECT_EQ(rows[0].poster->slot, "zeduva:a1:z1");
    EXPECT_EQ(rows[0].poster->tile, "Mirage");
    EXPECT_EQ(rows[0].poster->ask, showcase::ask_text(showcase::poster_ask("a1", "z1", 4)));
    // One ask without an answer leaves just its own row bare; the call as a whole still succeeded.
    EXPECT_FALSE(rows[1].poster);
    // The third row repeats z1 and is filled from the same answer as the first.
    EXPECT_TRUE(rows[2].poster);
}

} // namespace
