#include "sim/bvh/bvh.h"
#include "sim/pacing/pacing_state.h"
#include "sim/run/run.h"

#include "arena-format/tests/json_value.h"
#include "arena-format/value/read_arena.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using sim::pacing::Phase;
using sim::run::DifficultyChoice;
using DrillRun = sim::run::Run;

DrillRun compile(const std::string& members, std::uint64_t seed = 11, bool see = false)
{
    std::string text = R"({"Id":"a","Map":"de_test","Name":"n","Format":2,)" + members + "}";
    auto run = sim::run::compile_run(arena_test::json(text), seed, DifficultyChoice::Normal, 1000, see);
    EXPECT_TRUE(run.has_value()) << (run ? "" : run.error());
    return run ? std::move(*run) : DrillRun{};
}

void run_to(DrillRun& run, double seconds)
{
    run.target_time = seconds;
    sim::run::step_run(run);
}

std::string bot_json(const std::string& id, double x, const std::string& extra = "")
{
    return R"({"Id":")" + id + R"(","Pos":{"X":)" + std::to_string(x) + R"(,"Y":0,"Z":0})" +
           (extra.empty() ? "" : "," + extra) + "}";
}

const sim::pacing::BotState& bot(const DrillRun& run, const std::string& id)
{
    const auto* found = sim::pacing::find_bot(run.state.pacing, id);
    EXPECT_NE(found, nullptr) << id;
    static const sim::pacing::BotState none;
    return found ? *found : none;
}

// The first time the pacing log has an entry of this kind for the bot; -1 without one.
double logged(const DrillRun& run, const std::string& id, std::uint8_t kind, int nth = 0)
{
    for (const auto& entry : run.state.pacing.log)
        if (entry.id == id && entry.kind == kind && nth-- == 0)
            return entry.time;
    return -1;
}

// Kills a bot in the tick after the current one and steps over it; the kill's run time.
double kill(DrillRun& run, const std::string& id)
{
    EXPECT_TRUE(sim::run::kill_bot(run, id, false)) << id;
    double at = static_cast<double>(run.state.tick) / 64;
    run_to(run, at);
    return at;
}

TEST(BotSkill, DifficultyRowsAndTheArenasSkill)
{
    using sim::pacing::bot_skill;
    arena::Bot plain;
    sim::pacing::SkillContext easy{std::nullopt, 0, 0};
    auto skill = bot_skill(easy, plain);
    EXPECT_EQ(skill.reaction[0], static_cast<double>(0.55f));
    EXPECT_EQ(skill.reaction[1], static_cast<double>(0.35f));
    EXPECT_EQ(skill.turn_rate, 180);
    EXPECT_EQ(skill.memory, 2.0);
    EXPECT_EQ(skill.lost_delay, 0.5);

    arena::Skill quick;
    quick.reaction = -1;
    quick.aim_speed = 2;
    arena::Bot tuned;
    tuned.skill = arena::Skill{};
    tuned.skill->aim_speed = 0.5;
    // The bot's own member wins over the arena's; the arena's fills what the bot leaves out.
    auto resolved = bot_skill({quick, 0, 0}, tuned);
    EXPECT_EQ(resolved.reaction, (std::array<double, 2>{0, 0}));
    EXPECT_EQ(resolved.turn_rate, 90);
    EXPECT_EQ(bot_skill({quick, 0, 0}, plain).turn_rate, 360);
    arena::Skill backwards;
    backwards.aim_speed = -1;
    EXPECT_EQ(bot_skill({backwards, 2, 0}, plain).turn_rate, 0);

    struct EloCase {
        double elo;
        std::uint8_t preset;
        double turn_rate;
    };
    for (auto c : {EloCase{400, 0, 180}, EloCase{std::nan(""), 0, 180}, EloCase{1500, 2, 360}, EloCase{1725, 3, 420},
                   EloCase{3000, 4, 640}}) {
        SCOPED_TRACE(c.elo);
        auto at = bot_skill({std::nullopt, 5, c.elo}, plain);
        EXPECT_EQ(at.preset, c.preset);
        EXPECT_NEAR(at.turn_rate, c.turn_rate, 1e-3);
    }
}

TEST(BotPlays, SeededDrawsPerBotAndPlay)
{
    sim::pacing::BotState state;
    state.id = "b";
    state.bot.id = "b";
    // No variants: no weight draw, so the start wait is the stream's first draw.
    auto bare = sim::pacing::draw_play(5, state, 0, false, 0);
    EXPECT_EQ(bare.variant, std::nullopt);
    sim::pacing::Stream first(sim::pacing::keyed_stream(5, "bot:b", 0));
    EXPECT_DOUBLE_EQ(bare.start_wait, 0.6 + first.uniform() * 1.4);
    EXPECT_EQ(bare.offset, (std::array<float, 2>{0, 0}));
    EXPECT_EQ(bare.speed, 1);

    state.bot.variants = std::vector<arena::Variant>(3);
    (*state.bot.variants)[0].weight = 0;
    (*state.bot.variants)[1].weight = 2;
    (*state.bot.variants)[2].weight = 0;
    state.bot.randomness = arena::Randomness{};
    state.bot.randomness->offset = 30;
    state.bot.randomness->offset_max = 50;
    state.bot.randomness->speed = 0.2;
    for (std::uint64_t n = 0; n < 20; ++n) {
        auto play = sim::pacing::draw_play(5, state, n, false, 0);
        EXPECT_EQ(play.variant, 1u);
        EXPECT_LE(std::hypot(play.offset[0], play.offset[1]), 30.0f + 1e-4f);
        EXPECT_GE(play.speed, 0.8);
        EXPECT_LT(play.speed, 1.2);
        EXPECT_EQ(play.reach, 0);
        // The same bot, seed and play number give the same play; a forced variant past the list falls back.
        EXPECT_EQ(sim::pacing::draw_play(5, state, n, true, 7), play);
        EXPECT_EQ(sim::pacing::draw_play(5, state, n, true, 2).variant, 2u);
    }
    for (auto& variant : *state.bot.variants)
        variant.weight = 0;
    EXPECT_EQ(sim::pacing::draw_play(5, state, 3, false, 0).variant, 0u);
    state.bot.randomness->offset_max.reset();
    EXPECT_EQ(sim::pacing::draw_play(5, state, 3, false, 0).offset, (std::array<float, 2>{0, 0}));
}

TEST(BotBehaviour, TurningTheShortWayAndBeforeSteps)
{
    using sim::pacing::turn_toward;
    EXPECT_FLOAT_EQ(turn_toward(0, 90, 2.8125), 2.8125f);
    EXPECT_FLOAT_EQ(turn_toward(170, -170, 2.8125), 172.8125f);
    EXPECT_FLOAT_EQ(turn_toward(10, 11, 2.8125), 11);

    sim::pacing::BotState state;
    state.id = state.bot.id = "b";
    arena::Step pose{arena::PoseStep{true, std::nullopt, {}}};
    arena::Step wait{arena::WaitStep{{1, 1}, {}}};
    arena::Step look{arena::LookStep{90, std::nullopt, std::nullopt, {}}};
    arena::Step move{arena::MoveStep{}};
    arena::RepeatStep twice;
    twice.count = arena::NumRange{2, 2};
    twice.steps = {wait, wait};
    state.bot.before = std::vector<arena::Step>{pose, move, look, arena::Step{twice}};
    state.bot.randomness = arena::Randomness{};
    state.bot.randomness->waits = 0;
    sim::pacing::enter_world(state, 0, 0);
    state.released = true;
    state.release_time = 0;
    state.phase = Phase::Released;
    sim::pacing::View none;
    double t = 0;
    for (; t < 10 && state.phase != Phase::Holding; t += 1.0 / 64) {
        sim::pacing::bot_tick(state, t, 1.0 / 64, none, {});
        if (t == 3.5) {
            // Crouched, the move skipped, turned to yaw 90 at once, in the Repeat's waits.
            EXPECT_EQ(state.phase, Phase::Before);
            EXPECT_TRUE(state.crouched);
            EXPECT_EQ(state.aim_yaw, 90);
            EXPECT_EQ(state.before_steps.size(), 7u);
        }
    }
    // Four waits of one second, then the variant (nothing to play: it holds at once).
    EXPECT_NEAR(t, 4 + 1.0 / 64, 1e-9);
    EXPECT_EQ(state.notes, (std::vector<std::string>{"Move in Before is not played"}));
    EXPECT_EQ(state.came_out, 0.0);
}

TEST(BotBehaviour, BeforeRepeatsMeetTheMotionsCaps)
{
    const arena::Step look{arena::LookStep{90, std::nullopt, std::nullopt, {}}};
    auto repeat = [](arena::NumRange count, arena::Step inner) {
        arena::RepeatStep r;
        r.count = count;
        r.steps = {std::move(inner)};
        return arena::Step{r};
    };
    struct Case {
        const char* name;
        arena::Step step;
        std::size_t most;
        std::vector<std::string> notes;
    } cases[] = {
        {"a huge count", repeat({1e9, 1e9}, look), 51, {"Repeat Count above 50 in Before plays 50 times"}},
        {"repeats four deep", repeat({50, 50}, repeat({50, 50}, repeat({50, 50}, repeat({50, 50}, look)))), 19200,
         {"Before unrolls into more than 19200 steps: the rest is not played"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sim::pacing::BotState state;
        state.id = state.bot.id = "b";
        state.bot.before = std::vector<arena::Step>{c.step};
        sim::pacing::enter_world(state, 0, 0);
        state.released = true;
        state.release_time = 0;
        state.phase = Phase::Released;
        sim::pacing::View none;
        // Turns take no time: the whole list plays in the first tick.
        sim::pacing::bot_tick(state, 0, 1.0 / 64, none, {});
        EXPECT_NE(state.phase, Phase::Before);
        EXPECT_LE(state.before_steps.size(), c.most);
        EXPECT_GE(state.before_steps.size(), c.most - 1);
        EXPECT_EQ(state.notes, c.notes);
    }
}

const std::string in_turn_pacing = R"("Pacing":{"Order":"Listed","AtOnce":2,"Wait":[0,0],"AfterKill":0.8})";

TEST(DrillRunBots, RunStartReleasesInTurnAndAKillLetsTheNextOut)
{
    DrillRun run = compile(R"("Bots":[)" + bot_json("a", 0) + "," + bot_json("b", 100) + "," + bot_json("c", 200) +
                           "]," + in_turn_pacing + R"(,"Rules":{"Win":{"When":"Kills","N":3}})");
    run_to(run, 0.5);
    // Entered hidden when the run state was built; the run start comes with the drill.
    EXPECT_EQ(bot(run, "a").phase, Phase::Hidden);
    EXPECT_FALSE(run.state.pacing.started);
    run_to(run, 1.0);
    EXPECT_TRUE(run.state.pacing.started);
    EXPECT_TRUE(run.state.pacing.fired_keys.contains("start"));
    // Two at once, with no start wait: out in the start's own tick, and holding (nothing to play).
    EXPECT_EQ(bot(run, "a").phase, Phase::Holding);
    EXPECT_EQ(bot(run, "b").phase, Phase::Holding);
    EXPECT_EQ(bot(run, "c").phase, Phase::Hidden);
    EXPECT_EQ(logged(run, "a", 0), 1.0);
    EXPECT_EQ(logged(run, "a", 1), 1.0);
    EXPECT_EQ(logged(run, "a", 5), 1.0);

    run_to(run, 2.0);
    double killed = kill(run, "a");
    EXPECT_EQ(bot(run, "a").phase, Phase::Out);
    EXPECT_EQ(logged(run, "a", 4), killed);
    // The gap after a kill holds the next release back.
    run_to(run, killed + 0.78);
    EXPECT_EQ(bot(run, "c").phase, Phase::Hidden);
    run_to(run, killed + 0.82);
    EXPECT_EQ(bot(run, "c").phase, Phase::Holding);
    EXPECT_GE(logged(run, "c", 0), killed + 0.8 - 1e-9);
    EXPECT_LT(logged(run, "c", 0), killed + 0.8 + 1.0 / 64);
    // The views list every bot in the world, the dead one as dead.
    ASSERT_EQ(run.views.size(), 3u);
    EXPECT_EQ(run.views[0].name, "a");
    EXPECT_EQ(run.views[0].phase, static_cast<std::uint8_t>(Phase::Out));
    EXPECT_EQ(run.views[2].phase, static_cast<std::uint8_t>(Phase::Holding));
}

TEST(DrillRunBots, WavesUnderMaxAliveAndAnEndlessRespawn)
{
    DrillRun waves = compile(R"("Bots":[)" + bot_json("a", 0) + "," + bot_json("b", 100) + "," + bot_json("c", 200) +
                             R"(],"Pacing":{"Order":"Listed","MaxAlive":1,"Wait":[0,0]})");
    run_to(waves, 1.5);
    EXPECT_TRUE(bot(waves, "a").in_world);
    EXPECT_FALSE(bot(waves, "b").entered);
    kill(waves, "a");
    EXPECT_TRUE(bot(waves, "b").in_world);
    EXPECT_FALSE(bot(waves, "c").entered);
    run_to(waves, 3.5);
    EXPECT_EQ(bot(waves, "b").phase, Phase::Holding);
    kill(waves, "b");
    EXPECT_TRUE(bot(waves, "c").in_world);
    run_to(waves, 5);
    kill(waves, "c");
    ASSERT_TRUE(waves.state.world.end);
    EXPECT_EQ(waves.state.world.end->cause, "AllBotsDead");

    DrillRun endless = compile(R"("Bots":[)" + bot_json("solo", 0) +
                               R"(],"Pacing":{"Respawn":"Endless","Wait":[0,0]},"Rules":{"Win":{"When":"Kills","N":3}})");
    run_to(endless, 1.5);
    for (std::uint64_t play = 1; play <= 2; ++play) {
        SCOPED_TRACE(play);
        double killed = kill(endless, "solo");
        // Back in the world at once with the next play, and out again after the gap.
        EXPECT_EQ(bot(endless, "solo").phase, Phase::Hidden);
        EXPECT_EQ(bot(endless, "solo").play->number, play);
        EXPECT_EQ(endless.state.pacing.respawn_count, play);
        run_to(endless, killed + 1);
        EXPECT_EQ(bot(endless, "solo").phase, Phase::Holding);
    }
    kill(endless, "solo");
    ASSERT_TRUE(endless.state.world.end);
    EXPECT_EQ(endless.state.world.end->cause, "Kills");
}

std::string triggered_bots()
{
    return R"("Bots":[)" + bot_json("a", 0) + "," +
           bot_json("s", 10, R"("Release":{"When":"Start"})") + "," +
           bot_json("z", 20, R"("Release":{"When":"ZoneEntered","Zone":"mid","Delay":1})") + "," +
           bot_json("p", 30, R"("Release":{"When":"PointSeen","Point":"door"})") + "," +
           bot_json("d", 40, R"("Release":{"When":"BotDied","Bot":"a","Delay":0.5})") + "," +
           bot_json("o", 50, R"("Release":{"When":"BotOut","Bot":"a"})") + "]," + in_turn_pacing +
           R"(,"Rules":{"Win":{"When":"Survive","N":30}})";
}

DrillRun play_triggered(std::uint64_t seed)
{
    DrillRun run = compile(triggered_bots(), seed);
    run_to(run, 2);
    sim::run::RunInput zone;
    zone.kind = sim::run::RunInput::Kind::ZoneEntered;
    zone.name = "mid";
    sim::run::push_input(run, zone);
    run_to(run, 3);
    sim::run::RunInput point;
    point.kind = sim::run::RunInput::Kind::PointSeen;
    point.name = "door";
    sim::run::push_input(run, point);
    run_to(run, 4);
    kill(run, "a");
    run_to(run, 7);
    return run;
}

TEST(DrillRunBots, ReleaseKeysFromTheStartZonesPointsKillsAndReleases)
{
    DrillRun run = play_triggered(3);
    // The start releases s; a goes in turn, and o with it (its key is a's release, not a's coming out).
    EXPECT_EQ(logged(run, "s", 0), 1.0);
    EXPECT_EQ(logged(run, "a", 0), 1.0);
    EXPECT_EQ(logged(run, "o", 0), 1.0);
    double zone = logged(run, "z", 0);
    EXPECT_NEAR(zone, 2.0, 0.02);
    EXPECT_NEAR(logged(run, "z", 1), zone + 1, 1e-9);
    EXPECT_NEAR(logged(run, "p", 0), 3.0, 0.02);
    double killed = logged(run, "a", 4);
    EXPECT_EQ(logged(run, "d", 0), killed);
    EXPECT_GE(logged(run, "d", 1), killed + 1.3 - 1e-9);
    EXPECT_LT(logged(run, "d", 1), killed + 1.3 + 1.0 / 64);
    EXPECT_TRUE(run.state.pacing.fired_keys.contains("zone:mid"));
    EXPECT_TRUE(run.state.pacing.fired_keys.contains("point:door"));
    EXPECT_TRUE(run.state.pacing.fired_keys.contains("died:a"));
    EXPECT_EQ(run.state.pacing.notes,
              (std::vector<std::string>{
                  "PointSeen releases: the stand-in doesn't look around, use See point on the preview bar"}));

    // The same seed gives the same log and views; a rewind to a checkpoint gives the same state as a fresh run.
    DrillRun again = play_triggered(3);
    EXPECT_EQ(again.state.pacing.log, run.state.pacing.log);
    EXPECT_EQ(again.views, run.views);
    run_to(again, 5.5);
    DrillRun fresh = play_triggered(3);
    run_to(fresh, 5.5);
    EXPECT_EQ(again.views, fresh.views);
    EXPECT_EQ(again.state.pacing.log, fresh.state.pacing.log);
}

// Each bot comes out when the one before it does: a chain as long as a document can hold is released in chain
// order, one release after another, without the call stack growing with it.
TEST(DrillRunBots, ALongChainOfBotOutReleasesComesOutInOrder)
{
    constexpr int count = 20000;
    std::string text = R"({"Format":2,"Id":"a","Map":"de_x","Name":"n","Bots":[)";
    for (int i = 0; i < count; ++i) {
        text += (i ? ",{" : "{") + std::string(R"("Id":"b)") + std::to_string(i) + R"(","Pos":{"X":0,"Y":0,"Z":0})";
        if (i)
            text += R"(,"Release":{"When":"BotOut","Bot":"b)" + std::to_string(i - 1) + R"("})";
        text += "}";
    }
    text += "]}";
    auto arena = arena::value::read_arena(arena_test::json(text));
    ASSERT_TRUE(arena);
    auto pacing = sim::pacing::new_pacing_state(*arena, 1);
    sim::pacing::enter_first_bots(pacing, 0);
    sim::pacing::on_run_start(pacing, 0);
    sim::pacing::release_in_turn(pacing, 0);
    std::vector<std::string> released;
    for (const auto& entry : pacing.log)
        if (entry.kind == 0)
            released.push_back(entry.id);
    ASSERT_EQ(released.size(), static_cast<std::size_t>(count));
    for (int i = 0; i < count; i += 997)
        EXPECT_EQ(released[static_cast<std::size_t>(i)], "b" + std::to_string(i));
    EXPECT_EQ(released.back(), "b" + std::to_string(count - 1));
}

// A bot that joins the running drill waits for its key like the others: it comes out when the bot it follows does,
// even though other keys had already fired before it joined.
TEST(DrillRunBots, ABotThatJoinsLaterIsReleasedByTheKeyItWaitsFor)
{
    auto arena = arena::value::read_arena(arena_test::json(R"({"Format":2,"Id":"a","Map":"de_x","Name":"n",
      "Pacing":{"AtOnce":5},"Bots":[{"Id":"a","Pos":{"X":0,"Y":0,"Z":0}},
      {"Id":"s","Pos":{"X":0,"Y":0,"Z":0},"Release":{"When":"Start"}}]})"));
    ASSERT_TRUE(arena);
    auto pacing = sim::pacing::new_pacing_state(*arena, 1);
    sim::pacing::on_run_start(pacing, 0);
    arena::Bot joiner;
    joiner.id = "j";
    joiner.release = arena::Release{arena::ReleaseWhen::BotOut, std::nullopt, std::nullopt, "a", std::nullopt, {}};
    ASSERT_TRUE(sim::pacing::add_bot(pacing, joiner, 2, {}, 0.5));
    const auto* joined = sim::pacing::find_bot(pacing, "j");
    ASSERT_NE(joined, nullptr);
    EXPECT_EQ(joined->phase, Phase::Hidden);
    sim::pacing::release_in_turn(pacing, 1);
    std::vector<std::string> released;
    for (const auto& entry : pacing.log)
        if (entry.kind == 0)
            released.push_back(entry.id);
    EXPECT_EQ(released, (std::vector<std::string>{"s", "a", "j"}));
}

TEST(DrillRunBots, BotsThatSeeThePlayerReactFightAndCountAsHisDeath)
{
    DrillRun run = compile(R"("Player":{"Spawns":[{"Id":"s","Pos":{"X":500,"Y":0,"Z":0}}]},"Bots":[)" +
                               bot_json("a", 0) + R"(],"Pacing":{"Wait":[0,0]},"Rules":{"Win":{"When":"Survive","N":30}})",
                           11, true);
    sim::bvh::Bvh open_map = sim::bvh::Bvh::build({});
    run.hierarchy = &open_map;
    sim::run::set_lethal_bots(run, true);
    run_to(run, 1.0);
    // Seen before it came out: it reacts at once, with the quick reaction of a bot that only stands.
    EXPECT_EQ(bot(run, "a").phase, Phase::Reacting);
    EXPECT_EQ(logged(run, "a", 2), 1.0);
    ASSERT_EQ(run.views.size(), 1u);
    EXPECT_TRUE(run.views[0].sees_player);
    run_to(run, 1.3);
    EXPECT_EQ(bot(run, "a").phase, Phase::Fighting);
    double fight = bot(run, "a").phase_start;
    EXPECT_NEAR(fight, 1.25, 1.0 / 64);
    // It turns toward the player at its turn rate and looks straight along +x.
    EXPECT_NEAR(bot(run, "a").aim_yaw, 0, 1e-4);
    run_to(run, 4);
    ASSERT_TRUE(run.state.world.end);
    EXPECT_EQ(run.state.world.end->cause, "Died");
    auto line = std::find_if(run.state.log.begin(), run.state.log.end(),
                             [](const auto& l) { return l.text == "a would have shot you"; });
    ASSERT_NE(line, run.state.log.end());
    EXPECT_GE(line->time, fight + 0.999999999);
    EXPECT_LT(line->time, fight + 1 + 1.0 / 64);

    // With the bots not allowed to see, nothing happens.
    DrillRun blind = compile(R"("Player":{"Spawns":[{"Id":"s","Pos":{"X":500,"Y":0,"Z":0}}]},"Bots":[)" +
                             bot_json("a", 0) + R"(],"Pacing":{"Wait":[0,0]})");
    blind.hierarchy = &open_map;
    run_to(blind, 4);
    EXPECT_EQ(bot(blind, "a").phase, Phase::Holding);
    EXPECT_FALSE(blind.views.at(0).sees_player);

    // A wall between the bot's eye and the player's hides him: the bot holds as if blind.
    DrillRun walled = compile(R"("Player":{"Spawns":[{"Id":"s","Pos":{"X":500,"Y":0,"Z":0}}]},"Bots":[)" +
                                  bot_json("a", 0) + R"(],"Pacing":{"Wait":[0,0]})",
                              11, true);
    sim::bvh::Bvh wall = sim::bvh::Bvh::build({{{250, -2000, -2000}, {250, 2000, -2000}, {250, 0, 2000}}});
    walled.hierarchy = &wall;
    run_to(walled, 4);
    EXPECT_EQ(bot(walled, "a").phase, Phase::Holding);
    EXPECT_FALSE(walled.views.at(0).sees_player);
}

TEST(DrillRunBots, AMovingVariantShowsInTheViews)
{
    DrillRun run = compile(R"("Bots":[)" +
                           bot_json("a", 0, R"("Variants":[{"Id":"wide","Recipe":{"Kind":"Wide","To":{"X":300,"Y":0,"Z":0}}}])") +
                           R"(],"Pacing":{"Wait":[0,0]},"Rules":{"Win":{"When":"Survive","N":30}})");
    run_to(run, 1.5);
    ASSERT_EQ(run.views.size(), 1u);
    EXPECT_EQ(run.views[0].variant, 0u);
    EXPECT_EQ(run.views[0].phase, static_cast<std::uint8_t>(Phase::Variant));
    EXPECT_GT(run.views[0].velocity[0], 50);
    EXPECT_EQ(run.views[0].velocity[2], 0);
    float halfway = run.views[0].distance;
    EXPECT_NEAR(halfway, run.views[0].position[0], 1);
    run_to(run, 8);
    // Out and back or held at the end: never further than the track, and standing still at the end.
    EXPECT_GT(run.views[0].distance, halfway);
    EXPECT_EQ(run.views[0].velocity, (std::array<float, 3>{0, 0, 0}));
    EXPECT_EQ(bot(run, "a").phase, Phase::Holding);
    EXPECT_EQ(logged(run, "a", 5) > 1.5, true);
}

} // namespace

namespace {

TEST(StandingMotion, TheVariantsLeadingStepsPoseAndTurnAStandingBot)
{
    sim::pacing::BotState state;
    state.id = state.bot.id = "b";
    arena::Variant variant;
    variant.motion = arena::Motion{};
    auto& steps = variant.motion->steps;
    steps.push_back(arena::Step{std::string("weapon_awp")});
    steps.push_back(arena::Step{arena::PoseStep{true, std::nullopt, {}}});
    steps.push_back(arena::Step{arena::LookStep{90, std::nullopt, 10.0, {}}});
    steps.push_back(arena::Step{arena::PoseStep{std::nullopt, true, {}}});
    steps.push_back(arena::Step{arena::WaitStep{{1, 1}, {}}});
    steps.push_back(arena::Step{arena::PoseStep{false, std::nullopt, {}}});
    state.bot.variants = std::vector<arena::Variant>{variant};
    sim::pacing::MotionRequest request;
    request.bot = &state;
    request.variant = 0;
    request.position = {1, 2, 3};
    request.start_yaw = 45;
    auto pose = sim::pacing::standing_motion(request);
    // Poses before the first other step count (the wait ends them); the first Look faces the bot.
    EXPECT_EQ(pose, (sim::run::StandingPose{std::nullopt, 90, 10, true, true}));

    sim::run::TrackDriver driver(nullptr, request.position, arena::OnSightMode::Fight, pose);
    auto sample = driver.sample();
    EXPECT_EQ(sample.position, (std::array<float, 3>{1, 2, 3}));
    EXPECT_EQ(sample.yaw, 90);
    EXPECT_EQ(sample.pitch, 10);
    EXPECT_TRUE(sample.crouched);
    EXPECT_EQ(driver.look().yaw, 90);

    // A look at a point faces it from the eye (46 units up when crouched).
    steps[2] = arena::Step{arena::LookStep{0, arena::V3{1, 102, 49}, std::nullopt, {}}};
    state.bot.variants = std::vector<arena::Variant>{variant};
    pose = sim::pacing::standing_motion(request);
    sim::run::TrackDriver facing(nullptr, request.position, arena::OnSightMode::Fight, pose);
    EXPECT_NEAR(facing.sample().yaw, 90, 1e-4);
    EXPECT_NEAR(facing.sample().pitch, 0, 1e-4);

    // Without a variant the bot faces its start yaw, unposed.
    request.variant.reset();
    EXPECT_EQ(sim::pacing::standing_motion(request), (sim::run::StandingPose{std::nullopt, 45, 0, {}, {}}));
}

TEST(WorldTick, NoticesInBotOrderOneDeathAfterTheCrossingsAndNothingOutOfPlay)
{
    arena::Arena arena;
    arena.bots = std::vector<arena::Bot>(2);
    (*arena.bots)[0].id = "bot_1";
    (*arena.bots)[1].id = "bot_2";
    arena::Pacing pacing;
    pacing.order = arena::Order::Listed;
    arena.pacing = pacing;
    sim::run::RunState state = sim::run::new_run_state(arena, 1);
    sim::run::WorldTickInputs inputs;
    inputs.t = 3;
    inputs.lethal = true;
    // Not in play before the attempt runs: no step, no notices.
    EXPECT_TRUE(sim::run::world_tick(state, inputs, {}).empty());
    state.pacing.attempt.running = true;
    for (auto& b : state.pacing.bots) {
        b.phase = Phase::Fighting;
        b.phase_start = 2.0;
    }
    inputs.t = 2.984375;
    EXPECT_TRUE(sim::run::world_tick(state, inputs, {}).empty());
    inputs.t = 3.0;
    auto events = sim::run::world_tick(state, inputs, {});
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, arena::EventKind::Died);
    EXPECT_EQ(events[0].headshot, std::nullopt);
    ASSERT_EQ(state.log.size(), 2u);
    EXPECT_EQ(state.log[0], (sim::run::LogLine{3.0, "bot_1 would have shot you"}));
    EXPECT_EQ(state.log[1].text, "bot_2 would have shot you");
    // One notice per fight.
    inputs.t = 3.015625;
    EXPECT_TRUE(sim::run::world_tick(state, inputs, {}).empty());
    EXPECT_EQ(state.log.size(), 2u);
    // A new fight is noticed again; without the lethal option there is no death.
    state.pacing.bots[0].phase_start = 2.5;
    inputs.t = 3.5;
    inputs.lethal = false;
    EXPECT_TRUE(sim::run::world_tick(state, inputs, {}).empty());
    EXPECT_EQ(state.log.size(), 3u);
}

} // namespace

namespace {

// A bot with one variant whose motion runs 2 s along +x, released at 0 and out of hiding.
struct EngageFixture {
    sim::pacing::BotState state;
    sim::pacing::MotionFactory motions;
    double t = 0;

    explicit EngageFixture(arena::Engage engage, double hold_timeout = 0)
    {
        state.id = state.bot.id = "b";
        state.bot.engage = engage;
        state.bot.variants = std::vector<arena::Variant>(1);
        state.pacing.hold_timeout = hold_timeout;
        auto result = std::make_shared<sim::run::TrackResult>();
        std::vector<sim::timeline::RecordedFrame> frames;
        for (int j = 0; j <= 64; ++j)
            frames.push_back({static_cast<float>(j * 4), 0, 0, 0, 0, false, false, false});
        result->recording = sim::timeline::build_recording(std::move(frames), 32);
        arena::OnSightMode mode = engage.on_sight.value_or(arena::OnSightMode::Fight);
        motions = [result, mode](const sim::pacing::MotionRequest& r) {
            return sim::run::TrackDriver(result, r.position, mode);
        };
        sim::pacing::enter_world(state, 0, 0);
        state.released = state.released_in_turn = true;
        state.phase = Phase::Released;
    }

    void run(double until, bool sees)
    {
        sim::pacing::View view{{1000, 0, 64}, true, sees};
        for (; t < until - 1e-12; t += 1.0 / 64)
            sim::pacing::bot_tick(state, t, 1.0 / 64, view, motions);
    }
};

TEST(BotBehaviour, OnSightModesLosingThePlayerAndTheVariantsEnd)
{
    // Ignore: keeps moving and never reacts.
    EngageFixture ignore({arena::OnSightMode::Ignore, {}, {}, {}});
    ignore.run(0.5, false);
    ignore.run(1.0, true);
    EXPECT_EQ(ignore.state.phase, Phase::Variant);
    EXPECT_GT(ignore.state.position[0], 100);
    EXPECT_EQ(ignore.state.first_sight, std::nullopt);

    // Shoot: keeps moving and turns its aim to the player.
    EngageFixture shoot({arena::OnSightMode::Shoot, {}, {}, {}});
    shoot.run(0.5, false);
    shoot.state.aim_yaw = 90;
    shoot.run(0.6, true);
    EXPECT_EQ(shoot.state.phase, Phase::Variant);
    EXPECT_LT(shoot.state.aim_yaw, 90);
    EXPECT_TRUE(shoot.state.first_sight);

    // Fight, then the player goes out of sight: after half a second a Resume bot carries on where it stopped.
    EngageFixture resume({{}, arena::OnLost::Resume, {}, {}});
    resume.run(0.5, false);
    float stopped_at = resume.state.position[0];
    resume.run(1.5, true);
    EXPECT_EQ(resume.state.phase, Phase::Fighting);
    EXPECT_EQ(resume.state.position[0], stopped_at);
    resume.run(1.9, false);
    EXPECT_EQ(resume.state.phase, Phase::Lost);
    resume.run(2.1, false);
    EXPECT_EQ(resume.state.phase, Phase::Variant);
    EXPECT_GT(resume.state.position[0], stopped_at);
    EXPECT_LT(resume.state.position[0], stopped_at + 30);

    // Hold, the default: holds where it lost the player.
    EngageFixture holds({});
    holds.run(0.5, true);
    holds.run(2.0, false);
    EXPECT_EQ(holds.state.phase, Phase::Holding);
    EXPECT_FALSE(holds.state.holds_after_end);

    // AtEnd Loop plays again with the next play number; a HoldTimeout sends an in-turn bot out again.
    EngageFixture loop({{}, {}, arena::AtEnd::Loop, {}});
    loop.run(2.2, false);
    EXPECT_EQ(loop.state.play->number, 1u);
    EXPECT_EQ(loop.state.phase, Phase::Variant);
    EngageFixture timeout({}, 3);
    timeout.run(2.1, false);
    EXPECT_EQ(timeout.state.phase, Phase::Holding);
    timeout.run(5.1, false);
    EXPECT_EQ(timeout.state.play->number, 1u);
    EXPECT_EQ(timeout.state.notes, (std::vector<std::string>{"held unseen 3.0 s: plays a variant again"}));
}

} // namespace

namespace {

TEST(DrillRunBots, TogetherSharesOneWaitAndDamageWakesOnlyWhenAsked)
{
    std::string three = R"("Bots":[)" + bot_json("a", 0) + "," + bot_json("b", 100) + "," + bot_json("c", 200) + "]";
    DrillRun together = compile(three + R"(,"Pacing":{"Together":true,"Wait":[0.5,0.5]})");
    run_to(together, 1.4);
    for (const char* id : {"a", "b", "c"}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(bot(together, id).phase, Phase::Released);
        EXPECT_EQ(bot(together, id).release_time, 1.5);
    }
    run_to(together, 1.6);
    EXPECT_EQ(logged(together, "c", 1), 1.5);

    // AtOnce 0 releases nobody in turn; a hurt bot wakes unless WakeOnDamage is off, and "hurt:" fires either way.
    for (bool wakes : {true, false}) {
        SCOPED_TRACE(wakes);
        DrillRun run = compile(three + R"(,"Pacing":{"AtOnce":0,"WakeOnDamage":)" + (wakes ? "true" : "false") + "}");
        run_to(run, 2);
        EXPECT_EQ(bot(run, "a").phase, Phase::Hidden);
        sim::run::RunInput hurt;
        hurt.kind = sim::run::RunInput::Kind::BotHurt;
        hurt.name = "b";
        sim::run::push_input(run, hurt);
        run_to(run, 2.5);
        EXPECT_EQ(bot(run, "b").phase, wakes ? Phase::Holding : Phase::Hidden);
        EXPECT_TRUE(run.state.pacing.fired_keys.contains("hurt:b"));
    }
}

} // namespace

namespace {

TEST(BotBehaviour, ThrowsInBeforeByChanceUtilityAndLevel)
{
    struct Case {
        const char* name;
        std::optional<double> chance;
        std::optional<arena::DifficultyPreset> from;
        std::uint8_t preset;
        bool utility;
        bool throws;
    };
    for (const Case& c : {Case{"always", std::nullopt, std::nullopt, 0, true, true},
                          Case{"chance 0", 0.0, std::nullopt, 4, true, false},
                          Case{"chance 100", 100.0, std::nullopt, 0, true, true},
                          Case{"from Expert at Hard", std::nullopt, arena::DifficultyPreset::Expert, 2, true, false},
                          Case{"from Expert at Nightmare", std::nullopt, arena::DifficultyPreset::Expert, 4, true, true},
                          Case{"no utility", std::nullopt, std::nullopt, 4, false, false}}) {
        SCOPED_TRACE(c.name);
        sim::pacing::BotState state;
        state.id = state.bot.id = "b";
        arena::Throw thrown;
        thrown.item = "weapon_smokegrenade";
        thrown.chance = c.chance;
        thrown.from = c.from;
        thrown.aim = arena::ThrowAim{-30, 120, {}, {}, {}};
        state.bot.before = std::vector<arena::Step>{arena::Step{thrown}};
        state.skill.preset = c.preset;
        state.skill.can_use_utility = c.utility;
        sim::pacing::enter_world(state, 0, 0);
        state.phase = Phase::Released;
        double t = 0;
        for (; t < 5 && state.phase != Phase::Holding; t += 1.0 / 64)
            sim::pacing::bot_tick(state, t, 1.0 / 64, {}, {});
        // A throw takes 1.7 s before the variant starts; a skipped one takes no time.
        EXPECT_NEAR(t, c.throws ? 1.7 + 2.0 / 64 : 1.0 / 64, 1.0 / 64) << t;
    }
}

} // namespace
