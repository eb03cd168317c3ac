// The plan of an arena job: the clip a solution gives (its length, cut, marks and views), the refusals, the still
// list with its played stills, the poster, what each part draws, and the tick of each clip frame.
#include "cs2-render/helper/process/plan.h"

#include "cs2-render/helper/process/tests/current_rules.h"

#include "arena-format/document.h"

#include "base/json/parse.h"
#include "base/json/value.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace render::helper;

// Ten bots b1 ... b10 in a row ahead of the player, far enough that aiming at one is aiming at its body.
std::string bots_text()
{
    std::string list;
    for (int i = 1; i <= 10; ++i)
        list += (i > 1 ? "," : "") + std::string(R"({"Id":"b)") + std::to_string(i) + R"(","Pos":{"X":)" +
                std::to_string(350 + 50 * i) + R"(,"Y":0,"Z":0}})";
    return R"("Bots":[)" + list + "],";
}

// The player's recorded frames at 32 a second: `count` of them, the view turning by `turn` degrees a frame.
std::string frames_text(int count, double turn)
{
    std::string frames;
    for (int i = 0; i < count; ++i)
        frames += (i ? "," : "") + std::string(R"({"x":0,"y":0,"z":0,"p":0,"w":)") + std::to_string(turn * i) + "}";
    return frames;
}

// The player stands still at the spawn looking at the bots unless `frames` says otherwise.
std::string arena_text(double seconds, const std::string& kills, const std::string& extra = "",
                       const std::string& revision = "r", const std::string& frames = frames_text(4, 0))
{
    return render::helper::testing::with_current_rules(
        R"({"Id":"a","Map":"de_x","Name":"n","Format":2,)"
        R"("Player":{"Spawns":[{"Id":"s","Pos":{"X":0,"Y":0,"Z":0}}]},)"
        R"()" + bots_text() +
        R"("Solutions":[{"Id":"s1","Seed":1,"Spawn":"s","Difficulty":"Hard","RulesRevision":")" +
        revision + R"(","Seconds":)" + std::to_string(seconds) + R"(,"Recording":{"Rate":32,"Frames":[)" + frames +
        R"(]},"Kills":[)" + kills + "]}]" + extra + "}");
}

std::string kills(const std::vector<std::pair<double, std::string>>& list)
{
    std::string text;
    for (const auto& [t, bot] : list)
        text += (text.empty() ? "" : ",") + std::string(R"({"T":)") + std::to_string(t) + R"(,"Bot":")" + bot + "\"}";
    return text;
}

base::json::Value value_of(const std::string& text)
{
    auto document = base::json::parse(text);
    EXPECT_TRUE(document);
    auto value = base::json::read_json_value(document->root());
    EXPECT_TRUE(value);
    return value ? *value : base::json::Value();
}

arena::Arena read(const std::string& text)
{
    auto checked = arena::read_document(text);
    EXPECT_TRUE(checked) << (checked ? "" : checked.error().front());
    return checked ? checked->arena : arena::Arena{};
}

// A view turning by a thousandth of a degree a frame over the whole clip, so that no two moments of it are one
// picture and only the timing of the views is at stake; the kills still land well inside the bots' angle.
std::string turning(double seconds)
{
    return frames_text(int(seconds * 32) + 1, 0.001);
}

TEST(HelperPlan, TheClipOfTheFirstSolution)
{
    struct Case {
        const char* name;
        std::string text;
        std::uint32_t total;
        Cut cut;
        std::vector<double> marks;
        std::vector<double> views;
    };
    const Case cases[] = {
        {"one kill early", arena_text(10, kills({{1.0, "b1"}}), "", "r", turning(10)), 300, {0, 150}, {1.0}, {0.75}},
        {"kills late in a long run", arena_text(60, kills({{20.0, "b1"}, {50.0, "b2"}}), "", "r", turning(60)), 1350,
         {495, 150}, {20.0}, {19.75}},
        {"the cut held inside the clip", arena_text(6, kills({{5.9, "b1"}, {5.95, "b2"}}), "", "r", turning(6)), 180,
         {30, 150}, {5.9, 5.95}, {5.65, 5.7}},
        {"no kills", arena_text(2, "", "", "r", turning(2)), 60, {0, 60}, {}, {}},
        // A view that would show the clip's first moment is the start still again, and two views of one moment
        // are one picture twice: neither is drawn.
        {"a kill in the first quarter second", arena_text(3, kills({{0.1, "b1"}}), "", "r", turning(3)), 90, {0, 90},
         {0.1}, {}},
        {"the first and the last kill at one moment", arena_text(3, kills({{1.0, "b1"}, {1.0, "b2"}}), "", "r",
                                                                turning(3)),
         90, {0, 90}, {1.0, 1.0}, {0.75}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool simulated = false;
        auto decision = decide_gameplay(read(c.text), value_of(c.text), [&] { simulated = true; });
        EXPECT_TRUE(simulated);
        ASSERT_TRUE(std::holds_alternative<ArenaGameplay>(decision)) << std::get<std::string>(decision);
        const auto& g = std::get<ArenaGameplay>(decision);
        EXPECT_EQ(g.total, c.total);
        EXPECT_EQ(g.cut, c.cut);
        EXPECT_EQ(g.marks, c.marks);
        ASSERT_EQ(g.view_times.size(), c.views.size());
        for (std::size_t i = 0; i < c.views.size(); ++i)
            EXPECT_DOUBLE_EQ(g.view_times[i], c.views[i]);
        EXPECT_EQ(g.difficulty, "Hard");
        const PlanGameplay plan = plan_gameplay(g);
        EXPECT_EQ(plan.frames, c.total);
        EXPECT_EQ(plan.fps, 30u);
    }
}

TEST(HelperPlan, AViewOfAMomentThatLooksAsAnEarlierStillDoesIsNotPlanned)
{
    // The player stands looking at one spot and the bots have no path: until a kill, every moment of the clip is
    // the start still's picture. A view is planned only where the view, the bots or the player's hands have changed
    // since the start and since the view before it.
    auto armed = [](const std::string& fire) {
        std::string text = arena_text(10, kills({{1.0, "b1"}}), "", "r", frames_text(33, 0));
        text.replace(text.find(R"("Frames":[)"), 10, R"("Weapon":[{"T":0,"V":"weapon_ak47"}])" + fire + R"(,"Frames":[)");
        return text;
    };
    struct Case {
        const char* name;
        std::string text;
        std::vector<double> views;
    };
    const Case cases[] = {
        {"one kill: its view is the start again", arena_text(10, kills({{1.0, "b1"}})), {}},
        {"both views before the first kill", arena_text(10, kills({{5.9, "b1"}, {5.95, "b2"}})), {}},
        // The first bot lies on the floor by the last kill's view.
        {"the last view after a kill", arena_text(10, kills({{1.0, "b1"}, {2.0, "b2"}})), {1.75}},
        // The player turns in the recording's first eighth of a second and then stands: the first view differs
        // from the start, the second shows what the first does.
        {"the second view as the first", arena_text(10, kills({{5.9, "b1"}, {5.95, "b2"}}), "", "r", frames_text(4, 1)),
         {5.65}},
        {"the player turns through the clip", arena_text(10, kills({{1.0, "b1"}}), "", "r", turning(10)), {0.75}},
        // The weapon held from the start idles in both pictures; a shot before the view changes the hands and kicks
        // the view.
        {"a weapon held and not fired", armed(""), {}},
        {"a shot before the view", armed(R"(,"Fire":[{"T":0.5}])"), {0.75}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto decision = decide_gameplay(read(c.text), value_of(c.text), [] {});
        ASSERT_TRUE(std::holds_alternative<ArenaGameplay>(decision)) << std::get<std::string>(decision);
        const auto& g = std::get<ArenaGameplay>(decision);
        EXPECT_EQ(g.view_times.size(), c.views.size());
        for (std::size_t i = 0; i < c.views.size() && i < g.view_times.size(); ++i)
            EXPECT_DOUBLE_EQ(g.view_times[i], c.views[i]);
    }
}

TEST(HelperPlan, WhyAnArenaHasNoClip)
{
    std::vector<std::pair<double, std::string>> ten;
    for (int i = 0; i < 10; ++i)
        ten.emplace_back(0.1 * (i + 1), "b" + std::to_string(i + 1));
    // A kill of a bot the run does not have never lands: the document cannot say so, only a run can.
    auto landing = [&](int landed) {
        arena::Arena arena = read(arena_text(5, kills(ten)));
        for (int i = landed; i < 10; ++i)
            (*arena.solutions)[0].kills[std::size_t(i)].bot = "somewhere else";
        return arena;
    };
    arena::Arena no_solution = read(arena_text(5, ""));
    no_solution.solutions.reset();
    arena::Arena targets = read(arena_text(5, ""));
    targets.targets.emplace(1);
    (*targets.solutions)[0].rules_revision = arena::revision::document_revision(targets);
    // Recorded against other rules: the first solution is stale, the second is current and plays.
    arena::Arena stale = read(arena_text(5, kills(ten), "", "0123456789abcdef"));
    arena::Arena one_current = stale;
    one_current.solutions->push_back(landing(8).solutions->front());
    one_current.solutions->back().id = "s2";
    struct Case {
        const char* name;
        arena::Arena arena;
        std::string refusal; // empty: a clip
    };
    const Case cases[] = {
        {"no solution", no_solution, "the arena has no solution"},
        {"every solution stale", stale, "every solution is stale"},
        {"a current solution after a stale one", one_current, ""},
        {"targets", targets, "the arena has targets"},
        {"seven of ten kills land", landing(7), "7 of 10 kills land on their bot"},
        {"eight of ten kills land", landing(8), ""},
        // Every bot down at 1 s: the run is over long before the clear's 5 s.
        {"the run ends early", landing(10), "the simulated run ends at 1.0 s of the clear's 5.0 s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto decision = decide_gameplay(c.arena, value_of(arena_text(5, kills(ten))), [] {});
        if (c.refusal.empty())
            EXPECT_TRUE(std::holds_alternative<ArenaGameplay>(decision)) << std::get<std::string>(decision);
        else
            ASSERT_EQ(std::get<std::string>(decision), c.refusal);
    }
}

TEST(HelperPlan, StillsPosterAndWhatEachPartDraws)
{
    const std::string text = arena_text(10, kills({{1.0, "b1"}, {2.0, "b2"}}), "", "r", turning(10));
    const arena::Arena arena = read(text);
    const std::vector<CameraStill> stills = {{"start", {}, {}, false, StillKind::start},
                                             {"aim", {}, {}, true, StillKind::aim},
                                             {"overview", {}, {}, false, StillKind::overview}};
    auto g = std::get<ArenaGameplay>(decide_gameplay(arena, value_of(text), [] {}));

    const auto with_clip = still_list(stills, &g);
    std::vector<std::string> names;
    for (const auto& item : with_clip)
        names.push_back(still_name(item) + ":" + std::string(still_kind_name(still_kind(item))) +
                        (std::holds_alternative<PlayedStill>(item) ? ":played" : ""));
    EXPECT_EQ(names, (std::vector<std::string>{"start:start:played", "aim:aim", "overview:overview",
                                               "view-1:view:played", "view-2:view:played"}));
    EXPECT_EQ(poster_name(stills), "aim");
    EXPECT_EQ(stills_for_part(with_clip, "aim", Part::lead), std::vector<std::size_t>{0});
    EXPECT_EQ(stills_for_part(with_clip, "aim", Part::poster), std::vector<std::size_t>{1});
    EXPECT_EQ(stills_for_part(with_clip, "aim", Part::all).size(), 5u);

    // Without a start still, the lead is the poster.
    const std::vector<CameraStill> no_start(stills.begin() + 1, stills.end());
    const auto list = still_list(no_start, nullptr);
    EXPECT_EQ(stills_for_part(list, "aim", Part::lead), std::vector<std::size_t>{0});
    EXPECT_EQ(poster_name(std::vector<CameraStill>{stills.back()}), std::nullopt)
        << "an overview alone places no poster";
    EXPECT_EQ(poster_name(std::vector<CameraStill>{stills.back(), stills.front()}), "start");

    g.total = 10;
    g.cut = {4, 3};
    EXPECT_EQ(frames_for_part(&g, Part::poster), std::vector<std::uint32_t>{});
    EXPECT_EQ(frames_for_part(&g, Part::lead), (std::vector<std::uint32_t>{4, 5, 6}));
    EXPECT_EQ(frames_for_part(&g, Part::all), (std::vector<std::uint32_t>{4, 5, 6, 0, 1, 2, 3, 7, 8, 9}));
    EXPECT_EQ(frames_for_part(nullptr, Part::all), std::vector<std::uint32_t>{});
}

TEST(HelperPlan, EachFrameHasTheTickItsTimeReaches)
{
    // floor(n x 64 / 30) in integers: frame 15 is exactly tick 32, never 31 through a rounding of 15 / 30 x 64.
    const std::pair<std::uint32_t, std::uint64_t> cases[] = {{0, 0}, {1, 2}, {2, 4}, {14, 29}, {15, 32},
                                                             {29, 61}, {30, 64}, {1349, 2877}};
    for (const auto& [n, tick] : cases)
        EXPECT_EQ(frame_tick(n), tick) << n;
}

} // namespace
