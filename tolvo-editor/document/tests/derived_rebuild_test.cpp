// The compiled motions kept in step with the document: what changes the compile key, what is compiled again, what
// is written back and where, and what a failed compile leaves.
#include "tolvo-editor/document/derived_rebuild.h"

#include "tolvo-editor/document/document.h"
#include "tolvo-editor/document/edit.h"
#include "tolvo-editor/document/objects/bot.h"
#include "sim/compile/variant_track.h"

#include "json_text.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using editor::arena::CompiledMotions;
using editor::test::parse_value;
using editor::test::text_of;
using base::json::Value;

const char* arena_text = R"({"Skill":{"Reaction":0.3},"Bots":[{"Id":"b1","Pos":{"X":5,"Y":6,"Z":7},"Yaw":0,)"
                         R"("Variants":[{"Id":"v1","Recipe":{"Kind":"Hold"}},{"Id":"v2","Recipe":{"Kind":"Hold"}}]}]})";

Value& bot0(Value& arena) { return (*arena.get_if<base::json::Object>()->find("Bots")->get_if<base::json::Array>())[0]; }
Value& variant(Value& arena, std::size_t i)
{
    return (*bot0(arena).get_if<base::json::Object>()->find("Variants")->get_if<base::json::Array>())[i];
}

TEST(VariantFingerprint, WhatTheCompileKeyReads)
{
    Value arena = parse_value(arena_text);
    const std::uint64_t base = editor::arena::variant_fingerprint(bot0(arena), variant(arena, 0), 0);
    struct Case {
        const char* name;
        std::function<void(Value&)> change;
        bool changes;
    };
    const std::vector<Case> cases = {
        {"the variant's Motion", [](Value& a) { variant(a, 0).get_if<base::json::Object>()->insert_or_assign("Motion", Value("x")); }, false},
        {"the arena's Skill", [](Value& a) { a.get_if<base::json::Object>()->insert_or_assign("Skill", Value(1)); }, false},
        {"another variant", [](Value& a) { variant(a, 1).get_if<base::json::Object>()->insert_or_assign("Weight", Value(2)); }, false},
        {"the bot's Yaw", [](Value& a) { bot0(a).get_if<base::json::Object>()->insert_or_assign("Yaw", Value(90)); }, true},
        {"the bot's Weapon", [](Value& a) { bot0(a).get_if<base::json::Object>()->insert_or_assign("Weapon", Value("ak47")); }, true},
        {"the variant's Recipe", [](Value& a) { variant(a, 0).get_if<base::json::Object>()->insert_or_assign("Recipe", Value(3)); }, true},
    };
    for (const Case& c : cases) {
        Value changed = parse_value(arena_text);
        c.change(changed);
        EXPECT_EQ(editor::arena::variant_fingerprint(bot0(changed), variant(changed, 0), 0) != base, c.changes) << c.name;
    }
    EXPECT_NE(editor::arena::variant_fingerprint(bot0(arena), variant(arena, 0), 1), base) << "the scene identity";
    // Whole numbers count as their floating value.
    EXPECT_EQ(editor::arena::variant_fingerprint(parse_value(R"({"Yaw":90})"), parse_value("{}"), 0),
              editor::arena::variant_fingerprint(parse_value(R"({"Yaw":90.0})"), parse_value("{}"), 0));
}

// A compile on another thread gets only the bot's motion part: it must make what the whole bot makes, for every
// kind of motion, or the entry would hold another motion than the one its key stands for.
TEST(VariantFingerprint, TheMotionPartCompilesAsTheWholeBot)
{
    const Value bot = parse_value(
        R"({"Id":"b1","Name":"Lurker","Team":"CT","Agent":"agents/x.vmdl","Pos":{"X":5,"Y":6,"Z":7},"Yaw":30,)"
        R"("Weapon":"weapon_awp","Layout":2,"Release":{"When":"BotOut","Bot":"b2"},"Engage":{"OnSight":"Ignore"},)"
        R"("Skill":{"Weapon":"weapon_m4a1","Reaction":0.2},"Variants":[{"Id":"v9","Recipe":{"Kind":"Hold"}}]})");
    const Value part = editor::arena::motion_part(bot);
    EXPECT_EQ(text_of(part), R"({"Pos":{"X":5,"Y":6,"Z":7},"Yaw":30,"Weapon":"weapon_awp","Engage":{"OnSight":"Ignore"},)"
                             R"("Skill":{"Weapon":"weapon_m4a1","Reaction":0.2}})");
    EXPECT_EQ(editor::arena::variant_fingerprint(part, parse_value("{}"), 0),
              editor::arena::variant_fingerprint(bot, parse_value("{}"), 0));
    const char* variants[] = {
        R"({"Id":"v1","Recipe":{"Kind":"Hold"}})",
        R"({"Id":"v2","Timeline":{"Pos":[{"T":2,"V":{"X":300,"Y":0,"Z":0}}],"Yaw":[{"T":3,"V":45}]}})",
        R"({"Id":"v3","Frames":{"Rate":32,"Frames":[{"x":0,"y":0,"z":0,"w":10},{"x":4,"y":0,"z":0,"w":20}]}})",
    };
    for (const char* text : variants) {
        SCOPED_TRACE(text);
        const Value variant = parse_value(text);
        const sim::compile::VariantCompile whole = sim::compile::compile_variant(bot, variant, nullptr);
        const sim::compile::VariantCompile cut = sim::compile::compile_variant(part, variant, nullptr);
        ASSERT_EQ(cut.motion.has_value(), whole.motion.has_value());
        if (whole.motion) {
            EXPECT_EQ(cut.motion->motion, whole.motion->motion);
        }
        EXPECT_EQ(cut.keys, whole.keys);
        ASSERT_EQ(cut.track.has_value(), whole.track.has_value());
        if (whole.track) {
            EXPECT_EQ(cut.track->frames, whole.track->frames);
        }
    }
}

// A long list (a variant's keys, say, imported from a demo) is read whole: a change anywhere in it, or to its last
// key, is a new compile key, as is a name or a text that moves a boundary.
TEST(VariantFingerprint, EveryElementOfALongListCounts)
{
    const auto with_keys = [](std::size_t changed_at, double value) {
        base::json::Array keys;
        for (std::size_t k = 0; k < 1000; ++k)
            keys.push_back(Value(k == changed_at ? value : double(k)));
        base::json::Object variant;
        variant.insert_or_assign("Keys", Value(std::move(keys)));
        return Value(std::move(variant));
    };
    const Value bot = parse_value(R"({"Yaw":0})");
    const std::uint64_t base = editor::arena::variant_fingerprint(bot, with_keys(1000, 0), 0);
    for (std::size_t at : {std::size_t(0), std::size_t(1), std::size_t(3), std::size_t(500), std::size_t(998),
                           std::size_t(999)})
        EXPECT_NE(editor::arena::variant_fingerprint(bot, with_keys(at, -1.0), 0), base) << "key " << at;
    EXPECT_NE(editor::arena::variant_fingerprint(bot, parse_value(R"({"Recipe":{"ab":"c"}})"), 0),
              editor::arena::variant_fingerprint(bot, parse_value(R"({"Recipe":{"a":"bc"}})"), 0));
    EXPECT_NE(editor::arena::variant_fingerprint(bot, parse_value(R"({"Recipe":["ab","c"]})"), 0),
              editor::arena::variant_fingerprint(bot, parse_value(R"({"Recipe":["a","bc"]})"), 0));
}

TEST(RebuildMotions, CompilesOnlyWhatChangedAndWritesMotionsBack)
{
    Value arena = parse_value(arena_text);
    CompiledMotions cache;
    EXPECT_EQ(editor::arena::rebuild_motions(cache, arena, 0), 2u);
    ASSERT_EQ(cache.size(), 2u);
    const std::string written = text_of(arena);
    // The Motion goes last in a variant that had none.
    EXPECT_NE(written.find(R"({"Id":"v1","Recipe":{"Kind":"Hold"},"Motion":)"), std::string::npos) << written;
    EXPECT_EQ(editor::arena::rebuild_motions(cache, arena, 0), 0u);
    EXPECT_EQ(text_of(arena), written);
    // A Yaw change compiles both variants of that bot again.
    bot0(arena).get_if<base::json::Object>()->insert_or_assign("Yaw", Value(45));
    EXPECT_EQ(editor::arena::rebuild_motions(cache, arena, 0), 2u);
    // A variant that went away leaves the cache.
    bot0(arena).get_if<base::json::Object>()->find("Variants")->get_if<base::json::Array>()->pop_back();
    editor::arena::rebuild_motions(cache, arena, 0);
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_TRUE(cache.contains({"b1", "v1"}));
}

// The slots by place hold the map's own entries: they are good only under the revision and scene they were made
// at, and neither an erased entry nor a copy of the cache may be read through them.
TEST(CompiledMotions, SlotsHoldOnlyWhileTheirEntriesDo)
{
    using editor::arena::slotted_variant;
    Value arena = parse_value(arena_text);
    CompiledMotions cache;
    editor::arena::rebuild_motions(cache, arena, 0);
    auto& second = editor::arena::compiled_variant(cache, bot0(arena), variant(arena, 1), 0, nullptr, nullptr, 5);
    editor::arena::slot_variant(cache, 0, 1, 5, 0, second);
    EXPECT_EQ(slotted_variant(cache, 0, 1, 5, 0), &second);
    EXPECT_EQ(slotted_variant(cache, 0, 1, 6, 0), nullptr) << "another revision";
    EXPECT_EQ(slotted_variant(cache, 0, 1, 5, 1), nullptr) << "another scene";
    EXPECT_EQ(slotted_variant(cache, 0, 0, 5, 0), nullptr) << "a place never read";
    const CompiledMotions copy = cache;
    EXPECT_EQ(slotted_variant(const_cast<CompiledMotions&>(copy), 0, 1, 5, 0), nullptr) << "a copy";
    bot0(arena).get_if<base::json::Object>()->find("Variants")->get_if<base::json::Array>()->pop_back();
    editor::arena::rebuild_motions(cache, arena, 0);
    EXPECT_EQ(slotted_variant(cache, 0, 1, 5, 0), nullptr) << "an erased entry";
}

// A rebuild under the document's revision leaves each entry current and in its slot there: the view's reads in
// the same frame take them without hashing every variant again or finding each by its Ids.
TEST(RebuildMotions, UnderARevisionItsEntriesAreSlottedThere)
{
    using editor::arena::slotted_variant;
    Value arena = parse_value(arena_text);
    CompiledMotions cache;
    editor::arena::rebuild_motions(cache, arena, 0, nullptr, nullptr, 7);
    for (std::size_t v = 0; v < 2; ++v) {
        SCOPED_TRACE(v);
        const auto entry = cache.find({"b1", v == 0 ? "v1" : "v2"});
        ASSERT_NE(entry, cache.end());
        EXPECT_EQ(slotted_variant(cache, 0, v, 7, 0), &entry->second);
        EXPECT_EQ(slotted_variant(cache, 0, v, 8, 0), nullptr) << "another revision";
    }
    editor::arena::rebuild_motions(cache, arena, 0);
    EXPECT_EQ(slotted_variant(cache, 0, 0, 7, 0), nullptr) << "a rebuild under no revision leaves none current";
}

// Entries made at once for a whole arena (what each is made from read on all cores) are the entries reading each
// variant in turn makes: the same keys, fingerprints, motions and order of making, each slotted under the revision.
// Under a later revision only a changed variant is made anew; the others stay as they were.
TEST(CompiledMotions, PrimedEntriesAreWhatReadingEachVariantMakes)
{
    using editor::arena::slotted_variant;
    std::string text = R"({"Bots":[)";
    for (int b = 0; b < 90; ++b) {
        text += b ? "," : "";
        text += R"({"Id":"b)" + std::to_string(b) + R"(","Pos":{"X":)" + std::to_string(b * 40) +
                R"(,"Y":0,"Z":0},"Variants":[{"Id":"v1","Timeline":{"Pos":[{"T":1,"V":{"X":)" + std::to_string(b) +
                R"(,"Y":5,"Z":0}}],"Yaw":[{"T":2,"V":45}]}},{"Id":"v2","Recipe":{"Kind":"Hold"}}]})";
    }
    // A bot whose Id repeats an earlier one's: its entries are the earlier one's.
    text += R"(,{"Id":"b3","Pos":{"X":9,"Y":0,"Z":0},"Variants":[{"Id":"v1","Recipe":{"Kind":"Hold"}}]}]})";
    Value arena = parse_value(text);
    const auto read_each = [](CompiledMotions& cache, const Value& arena, std::uint64_t revision) {
        const auto& bots = *arena.get_if<base::json::Object>()->find("Bots")->get_if<base::json::Array>();
        for (std::size_t b = 0; b < bots.size(); ++b) {
            const auto& variants = *bots[b].get_if<base::json::Object>()->find("Variants")->get_if<base::json::Array>();
            for (std::size_t v = 0; v < variants.size(); ++v)
                editor::arena::slot_variant(cache, b, v, revision, 0,
                                            editor::arena::compiled_variant(cache, bots[b], variants[v], 0, nullptr,
                                                                            nullptr, revision));
        }
    };
    const auto same = [](CompiledMotions& primed, CompiledMotions& each, std::uint64_t revision) {
        ASSERT_EQ(primed.size(), each.size());
        EXPECT_EQ(primed.generation, each.generation);
        for (std::size_t b = 0; b < 91; ++b)
            for (std::size_t v = 0; v < (b == 90 ? 1u : 2u); ++v) {
                SCOPED_TRACE(testing::Message() << b << "/" << v);
                const auto* a = slotted_variant(primed, b, v, revision, 0);
                const auto* e = slotted_variant(each, b, v, revision, 0);
                ASSERT_NE(a, nullptr);
                ASSERT_NE(e, nullptr);
                EXPECT_EQ(a->fingerprint, e->fingerprint);
                EXPECT_EQ(a->made, e->made);
                EXPECT_EQ(a->motion, e->motion);
                ASSERT_EQ(a->keys == nullptr, e->keys == nullptr);
                if (a->keys) {
                    EXPECT_EQ(a->keys->pos.size(), e->keys->pos.size());
                }
                EXPECT_EQ(a->problems.size(), e->problems.size());
            }
    };
    std::vector<std::pair<std::size_t, std::size_t>> every;
    for (std::size_t b = 0; b < 91; ++b)
        for (std::size_t v = 0; v < (b == 90 ? 1u : 2u); ++v)
            every.emplace_back(b, v);
    CompiledMotions primed;
    CompiledMotions each;
    editor::arena::prime_variants(primed, arena, 0, nullptr, 4, every);
    read_each(each, arena, 4);
    same(primed, each, 4);

    // The 8th bot's first variant changes; the arena is read again under revision 5.
    auto& bots = *arena.get_if<base::json::Object>()->find("Bots")->get_if<base::json::Array>();
    auto& changed = (*bots[7].get_if<base::json::Object>()->find("Variants")->get_if<base::json::Array>())[0];
    changed.get_if<base::json::Object>()->insert_or_assign("Weight", Value(3));
    const std::uint64_t made_before = slotted_variant(primed, 8, 0, 4, 0)->made;
    editor::arena::prime_variants(primed, arena, 0, nullptr, 5, every);
    read_each(each, arena, 5);
    same(primed, each, 5);
    EXPECT_EQ(slotted_variant(primed, 8, 0, 5, 0)->made, made_before) << "an unchanged variant is not made anew";
    EXPECT_GT(slotted_variant(primed, 7, 0, 5, 0)->made, made_before) << "the changed one is";
}

// Where no compile on the frame's thread reads the keys (a stored motion trusted without a scene, or a compile handed
// to the background thread), an entry's keys are the ones read ahead; and only the variants asked for get entries.
TEST(CompiledMotions, PrimedEntriesKeepTheKeysReadAheadAndOnlyTheVariantsAskedFor)
{
    using editor::arena::slotted_variant;
    // Keyed first variants, with a stored motion or none (then compiled behind).
    const auto arena_of = [](bool stored) {
        std::string text = R"({"Bots":[)";
        for (int b = 0; b < 70; ++b)
            text += std::string(b ? "," : "") + R"({"Id":"b)" + std::to_string(b) +
                    R"(","Pos":{"X":0,"Y":0,"Z":0},"Variants":[{"Id":"v1","Timeline":{"Pos":[{"T":1,"V":{"X":)" +
                    std::to_string(b) + R"(,"Y":0,"Z":0}}]})" + (stored ? R"(,"Motion":{})" : "") +
                    R"(},{"Id":"v2","Recipe":{"Kind":"Hold"}}]})";
        return parse_value(text + "]}");
    };
    std::vector<std::pair<std::size_t, std::size_t>> first;
    for (std::size_t b = 0; b < 70; ++b)
        first.emplace_back(b, 0);
    first.emplace_back(70, 0); // no such bot
    for (const bool behind : {false, true}) {
        SCOPED_TRACE(behind ? "compiled behind" : "stored motion");
        const Value arena = arena_of(!behind);
        CompiledMotions cache;
        if (behind)
            editor::arena::compile_in_background(cache, nullptr, [] {});
        editor::arena::prime_variants(cache, arena, 0, nullptr, 2, first);
        EXPECT_EQ(cache.size(), 70u) << "the first variants alone";
        for (std::size_t b = 0; b < 70; ++b) {
            const auto* entry = slotted_variant(cache, b, 0, 2, 0);
            ASSERT_NE(entry, nullptr) << b;
            EXPECT_EQ(entry->pending, behind) << b;
            ASSERT_NE(entry->keys, nullptr) << b;
            ASSERT_EQ(entry->keys->pos.size(), 1u) << b;
            EXPECT_EQ(entry->keys->pos[0].v.x, static_cast<double>(b)) << "its own keys";
        }
    }
}

// The pictures of all bots follow compiles still out at most every two seconds, and the last batch at once: what a
// hold gives at each step as batches raise the generation. A frame of thousands of bots on a software GPU beside
// other programs takes a second or more, and each new picture of them draws the whole 3D view again.
TEST(CompiledMotions, AHeldGenerationFollowsTheBatchesAtMostEveryTwoSeconds)
{
    using editor::arena::held_generation;
    const Value bot = parse_value(R"({"Id":"b1","Pos":{"X":0,"Y":0,"Z":0}})");
    const Value hold_recipe = parse_value(R"({"Id":"v1","Recipe":{"Kind":"Hold"}})");
    CompiledMotions cache;
    editor::arena::GenerationHold hold;
    EXPECT_EQ(held_generation(cache, hold, 10.0, 1), 0u) << "the first look";
    cache.generation = 1;
    EXPECT_EQ(held_generation(cache, hold, 10.1, 2), 1u) << "nothing out: at once";
    // A still while, then an arena opened: its first batch counts from this last look with none out, not from when
    // the picture last moved, so that the opening's picture is not followed at once by another.
    EXPECT_EQ(held_generation(cache, hold, 30.0, 3), 1u) << "still";
    cache.background = std::make_shared<editor::arena::BackgroundCompiles>(nullptr, nullptr);
    // Taken by nobody, the compile stays out.
    cache.background->submit({"b1", "v1"}, 1, bot, hold_recipe);
    struct Step {
        std::uint64_t generation;
        double at;
        std::uint64_t frame;
        std::uint64_t seen;
    };
    const Step steps[] = {
        {2, 30.1, 5, 1}, // the opening's first batch
        {3, 31.0, 6, 1}, // a batch within two seconds of the last look with none out
        {3, 32.05, 7, 3}, // the two seconds are up
        {3, 32.05, 7, 3}, // asked again in the same frame
        {4, 32.2, 8, 3},
        {4, 34.0, 10, 3},
        {5, 34.1, 11, 5},
        {6, 40.0, 12, 5}, // slow frames: the one right after a taking one still waits
        {6, 40.5, 13, 6},
    };
    for (const Step& step : steps) {
        cache.generation = step.generation;
        EXPECT_EQ(held_generation(cache, hold, step.at, step.frame), step.seen) << step.at;
    }
    cache.generation = 7;
    while (cache.background->outstanding() > 0)
        cache.background->take();
    EXPECT_EQ(held_generation(cache, hold, 40.51, 14), 7u) << "the last batch taken: at once";
}

TEST(RebuildMotions, AStoredMotionIsTrustedWithoutAScene)
{
    Value arena = parse_value(
        R"({"Bots":[{"Id":"b1","Pos":{"X":0,"Y":0,"Z":0},"Variants":[{"Id":"v1","Motion":{"Steps":[]},"Recipe":{"Kind":"Hold"}}]}]})");
    const std::string before = text_of(arena);
    CompiledMotions cache;
    EXPECT_EQ(editor::arena::rebuild_motions(cache, arena, 0), 0u);
    EXPECT_EQ(text_of(arena), before);
    // With a scene it is compiled; the existing Motion keeps its place.
    EXPECT_EQ(editor::arena::rebuild_motions(cache, arena, 7), 1u);
    EXPECT_TRUE(text_of(arena).starts_with(R"({"Bots":[{"Id":"b1","Pos":{"X":0,"Y":0,"Z":0},"Variants":[{"Id":"v1","Motion":)"))
        << text_of(arena);
}

TEST(RebuildMotions, AFailedCompileIsOneProblemAndKeepsTheMotion)
{
    Value arena = parse_value(
        R"({"Bots":[{"Id":"b1","Pos":{"X":0,"Y":0,"Z":0},"Variants":[{"Id":"v1","Recipe":{"Kind":"NoSuchKind"},"Motion":{"Steps":[]}}]}]})");
    const std::string before = text_of(arena);
    CompiledMotions cache;
    editor::arena::rebuild_motions(cache, arena, 3);
    ASSERT_EQ(cache.size(), 1u);
    const auto& entry = cache.begin()->second;
    EXPECT_FALSE(entry.motion);
    ASSERT_EQ(entry.problems.size(), 1u);
    EXPECT_EQ(entry.problems[0].source, "compile");
    EXPECT_EQ(entry.problems[0].level, 2);
    EXPECT_EQ(text_of(arena), before);
}

TEST(RebuildMotions, TheCompilesFindingsAreProblemsToo)
{
    Value arena = parse_value(R"({"Bots":[{"Id":"b1","Pos":{"X":0,"Y":0,"Z":0},"Variants":[{"Id":"v1",)"
                              R"("Recipe":{"Kind":"Jiggle","To":{"X":100,"Y":0,"Z":0},"Count":[1e9,1e9]}}]}]})");
    CompiledMotions cache;
    editor::arena::rebuild_motions(cache, arena, 3);
    ASSERT_EQ(cache.size(), 1u);
    const auto& entry = cache.begin()->second;
    EXPECT_TRUE(entry.motion);
    ASSERT_EQ(entry.problems.size(), 1u);
    EXPECT_EQ(entry.problems[0].source, "repeat_capped");
    EXPECT_EQ(entry.problems[0].level, 1);
    EXPECT_EQ(entry.problems[0].text, "its Count asks for up to 1000000000 peeks: it peeks at most 50 times");
}

// The checks of every edit ask for the compile problems: the list is made again only when an entry was made,
// replaced or dropped since, and is then what the entries hold.
TEST(CompiledMotions, TheProblemsAreListedAgainOnlyAfterAnEntryChanged)
{
    Value arena = parse_value(R"({"Bots":[
        {"Id":"b1","Pos":{"X":0,"Y":0,"Z":0},"Variants":[{"Id":"v1","Recipe":{"Kind":"NoSuchKind"}}]},
        {"Id":"b2","Pos":{"X":90,"Y":0,"Z":0},"Variants":[{"Id":"v1","Recipe":{"Kind":"NoSuchKind"}}]}]})");
    CompiledMotions cache;
    std::uint64_t revision = 1;
    editor::arena::rebuild_motions(cache, arena, 3, nullptr, nullptr, revision);
    const auto bot = [&](std::size_t b) -> base::json::Object& {
        return *(*arena.get_if<base::json::Object>()->find("Bots")->get_if<base::json::Array>())[b]
                    .get_if<base::json::Object>();
    };
    struct Case {
        const char* name;
        std::function<void()> change;
        bool listed_again;
        std::vector<std::string> bots; // of the problems, in order
    };
    const std::vector<Case> cases = {
        {"as compiled", [] {}, true, {"b1", "b2"}},
        {"asked again", [] {}, false, {"b1", "b2"}},
        {"a bot renamed", [&] { bot(0).insert_or_assign("Name", Value("One")); }, false, {"b1", "b2"}},
        {"a bot's recipe mended", [&] { bot(0).insert_or_assign("Variants", parse_value(R"([{"Id":"v1","Recipe":{"Kind":"Hold"}}])")); },
         true, {"b2"}},
        {"a bot removed", [&] { arena.get_if<base::json::Object>()->find("Bots")->get_if<base::json::Array>()->pop_back(); },
         true, {}},
    };
    std::shared_ptr<const std::vector<editor::arena::VariantProblem>> last;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        editor::arena::rebuild_motions(cache, arena, 3, nullptr, nullptr, ++revision);
        const auto listed = editor::arena::compile_problems(cache);
        ASSERT_TRUE(listed);
        EXPECT_EQ(listed != last, c.listed_again);
        std::vector<std::string> bots;
        for (const auto& problem : *listed)
            bots.push_back(problem.bot);
        EXPECT_EQ(bots, c.bots);
        std::size_t held = 0;
        for (const auto& [key, entry] : cache)
            held += entry.problems.size();
        EXPECT_EQ(listed->size(), held) << "every entry's problems";
        last = listed;
    }
}

TEST(RebuildMotions, NoBotsNoEntries)
{
    Value arena = parse_value(R"({"Bots":7})");
    CompiledMotions cache;
    cache[{"x", "y"}] = {};
    EXPECT_EQ(editor::arena::rebuild_motions(cache, arena, 0), 0u);
    EXPECT_TRUE(cache.empty());
}

} // namespace

namespace {

TEST(RebuildDue, OnceARevisionMovedAndThrottledWhileDragging)
{
    editor::arena::DerivedMotions state;
    EXPECT_TRUE(editor::arena::rebuild_due(state, 0, false, 10));
    EXPECT_TRUE(editor::arena::rebuild_due(state, 0, true, 10));
    state.revision = 3;
    state.at_seconds = 10;
    EXPECT_FALSE(editor::arena::rebuild_due(state, 3, false, 20));
    EXPECT_TRUE(editor::arena::rebuild_due(state, 4, false, 10.1));
    EXPECT_FALSE(editor::arena::rebuild_due(state, 4, true, 10.2));
    EXPECT_TRUE(editor::arena::rebuild_due(state, 4, true, 10.3));
}

} // namespace

namespace undo_rebuild {

using editor::OpenDocument;

constexpr std::size_t bot_count = 40;

// Bots of two variants each, apart on the floor.
Value arena_of_bots()
{
    std::string text = R"({"Bots":[)";
    for (std::size_t b = 0; b < bot_count; ++b) {
        text += (b ? "," : "") + std::string(R"({"Id":"b)") + std::to_string(b) + R"(","Name":"Bot )" +
                std::to_string(b) + R"(","Pos":{"X":)" + std::to_string(b * 64) +
                R"(,"Y":0,"Z":0},"Yaw":0,"Variants":[{"Id":"v1","Recipe":{"Kind":"Hold"}},)"
                R"({"Id":"v2","Recipe":{"Kind":"Hold"}}]})";
    }
    return parse_value(text + "]}");
}

base::json::Array& bots(Value& arena) { return *arena.get_if<base::json::Object>()->find("Bots")->get_if<base::json::Array>(); }

struct Work {
    std::uint64_t fingerprinted = 0;
    std::size_t compiled = 0;
    std::uint64_t listed = 0;
};

// One frame of the open editor as far as the motions go: the rebuild when the revision moved, then the frame's
// recording of the edits.
struct Editor {
    OpenDocument document;
    CompiledMotions motions;
    editor::arena::DerivedMotions state;

    // `commit`: the frame records its edits (no button is held, no name is being typed).
    Work frame(bool commit = true)
    {
        Work work;
        if (const auto rebuilt =
                editor::arena::rebuild_document_motions(state, motions, document, 0, nullptr, 0, false, 0)) {
            work.compiled = rebuilt->compiled;
            work.fingerprinted = rebuilt->fingerprinted;
            work.listed = rebuilt->bots_listed;
        }
        if (commit)
            editor::commit_edits(document);
        return work;
    }
};

TEST(UndoRebuild, HashesAndCompilesOnlyTheBotsTheStepTouched)
{
    struct Case {
        const char* name;
        std::function<void(Value&)> change;
        std::uint64_t hashed; // variants hashed again by the undo, and by the redo
        std::size_t compiled; // of those, compiled again
    };
    const std::vector<Case> cases = {
        {"one bot renamed",
         [](Value& a) { bots(a)[7].get_if<base::json::Object>()->insert_or_assign("Name", Value("Seven")); }, 2, 0},
        {"one bot moved",
         [](Value& a) {
             bots(a)[3].get_if<base::json::Object>()->insert_or_assign("Yaw", Value(90));
         },
         2, 2},
        {"every bot moved",
         [](Value& a) {
             for (Value& bot : bots(a))
                 bot.get_if<base::json::Object>()->insert_or_assign("Yaw", Value(45));
         },
         2 * bot_count, 2 * bot_count},
    };
    for (const Case& c : cases) {
        Editor ed;
        editor::install(ed.document, arena_of_bots());
        ed.frame();
        ed.frame();
        const Value before = ed.document.arena;
        {
            auto edit = editor::begin_edit(ed.document, "Change bots");
            c.change(edit.arena());
        }
        ed.frame();
        ed.frame();
        const Value edited = ed.document.arena;
        ASSERT_FALSE(editor::undo(ed.document, false)) << c.name;
        const Work undone = ed.frame();
        EXPECT_EQ(undone.fingerprinted, c.hashed) << c.name << ": undo";
        EXPECT_EQ(undone.compiled, c.compiled) << c.name << ": undo";
        EXPECT_EQ(text_of(ed.document.arena), text_of(before)) << c.name;
        ed.frame();
        ASSERT_FALSE(editor::redo(ed.document, false)) << c.name;
        const Work redone = ed.frame();
        EXPECT_EQ(redone.fingerprinted, c.hashed) << c.name << ": redo";
        EXPECT_EQ(redone.compiled, c.compiled) << c.name << ": redo";
        EXPECT_EQ(text_of(ed.document.arena), text_of(edited)) << c.name;
        // What the cache holds after the skipped hashes is what hashing every variant again gives.
        for (const Value& bot : bots(ed.document.arena))
            for (const Value& variant : *bot.get_if<base::json::Object>()->find("Variants")->get_if<base::json::Array>()) {
                const auto id = [](const Value& v) { return *v.get_if<base::json::Object>()->find("Id")->get_if<std::string>(); };
                const auto entry = ed.motions.find({id(bot), id(variant)});
                ASSERT_NE(entry, ed.motions.end()) << c.name;
                EXPECT_EQ(entry->second.fingerprint, editor::arena::variant_fingerprint(bot, variant, 0)) << c.name;
            }
    }
}

// What the cache holds after skipped hashes is what hashing every variant again gives, and the arena (its motions
// written back) is what a whole rebuild of it with a fresh cache gives.
void expect_as_whole_rebuild(Editor& ed, const char* name)
{
    const auto id = [](const Value& v) { return *v.get_if<base::json::Object>()->find("Id")->get_if<std::string>(); };
    std::size_t variants = 0;
    for (const Value& bot : bots(ed.document.arena))
        for (const Value& variant : *bot.get_if<base::json::Object>()->find("Variants")->get_if<base::json::Array>()) {
            ++variants;
            const auto entry = ed.motions.find({id(bot), id(variant)});
            ASSERT_NE(entry, ed.motions.end()) << name;
            EXPECT_EQ(entry->second.fingerprint, editor::arena::variant_fingerprint(bot, variant, 0)) << name;
        }
    EXPECT_EQ(ed.motions.size(), variants) << name << ": entries of variants that are gone";
    Value whole = ed.document.arena;
    CompiledMotions fresh;
    editor::arena::rebuild_motions(fresh, whole, 0);
    EXPECT_EQ(text_of(ed.document.arena), text_of(whole)) << name;
}

TEST(EditRebuild, HashesAndCompilesOnlyTheBotsTheEditTouched)
{
    struct Case {
        const char* name;
        std::function<void(Value&)> change;
        std::uint64_t hashed; // variants hashed again in the edit's frame
        std::size_t compiled; // of those, compiled again
        std::uint64_t undo_hashed;
        std::size_t undo_compiled;
        std::uint64_t listed; // bots whose variants were read from the arena, in the edit's frame and in the undo's
        std::uint64_t undo_listed;
    };
    const auto bot = [](Value& a, std::size_t b) -> base::json::Object& { return *bots(a)[b].get_if<base::json::Object>(); };
    const auto variant = [&](Value& a, std::size_t b, std::size_t v) -> base::json::Object& {
        return *(*bot(a, b).find("Variants")->get_if<base::json::Array>())[v].get_if<base::json::Object>();
    };
    const std::vector<Case> cases = {
        {"one bot renamed", [&](Value& a) { bot(a, 7).insert_or_assign("Name", Value("Seven")); }, 2, 0, 2, 0, 1, 1},
        {"one bot turned", [&](Value& a) { bot(a, 3).insert_or_assign("Yaw", Value(90)); }, 2, 2, 2, 2, 1, 1},
        {"one variant's recipe changed",
         [&](Value& a) { variant(a, 5, 1).insert_or_assign("Recipe", parse_value(R"({"Kind":"Hold","Crouch":true})")); },
         2, 1, 2, 1, 1, 1},
        {"an arena setting", [](Value& a) { a.get_if<base::json::Object>()->insert_or_assign("Skill", Value(2)); }, 0, 0,
         0, 0, 0, 0},
        // Back from the undo, the bot's stored motions are trusted without a scene: hashed, not compiled.
        {"one bot removed", [](Value& a) { bots(a).erase(bots(a).begin() + 39); }, 0, 0, 2, 0, 0, 1},
        {"every bot turned",
         [&](Value& a) {
             for (std::size_t b = 0; b < bot_count; ++b)
                 bot(a, b).insert_or_assign("Yaw", Value(45));
         },
         2 * bot_count, 2 * bot_count, 2 * bot_count, 2 * bot_count, bot_count, bot_count},
    };
    for (const Case& c : cases) {
        Editor ed;
        editor::install(ed.document, arena_of_bots());
        ed.frame();
        ed.frame();
        {
            auto edit = editor::begin_edit(ed.document, "Change bots");
            c.change(edit.arena());
        }
        const Work edited = ed.frame();
        EXPECT_EQ(edited.fingerprinted, c.hashed) << c.name;
        EXPECT_EQ(edited.compiled, c.compiled) << c.name;
        EXPECT_EQ(edited.listed, c.listed) << c.name;
        expect_as_whole_rebuild(ed, c.name);
        // The frames after it, with the edit recorded, hash nothing more.
        EXPECT_EQ(ed.frame().fingerprinted, 0u) << c.name;
        ASSERT_FALSE(editor::undo(ed.document, false)) << c.name;
        const Work undone = ed.frame();
        EXPECT_EQ(undone.fingerprinted, c.undo_hashed) << c.name << ": undo";
        EXPECT_EQ(undone.compiled, c.undo_compiled) << c.name << ": undo";
        EXPECT_EQ(undone.listed, c.undo_listed) << c.name << ": undo";
        expect_as_whole_rebuild(ed, c.name);
    }
}

// An edit made while its undo step waits (a name being typed, a drag) is hashed alone in each frame too.
TEST(EditRebuild, AnEditWaitingForItsStepIsHashedAlone)
{
    Editor ed;
    editor::install(ed.document, arena_of_bots());
    ed.frame();
    ed.frame();
    for (const char* name : {"S", "Se", "Sev"}) {
        {
            auto edit = editor::begin_edit(ed.document, "Rename bot");
            bots(edit.arena())[7].get_if<base::json::Object>()->insert_or_assign("Name", Value(name));
            bots(edit.arena())[7].get_if<base::json::Object>()->insert_or_assign("Yaw", Value(10 * std::string_view(name).size()));
        }
        ASSERT_EQ(editor::recorded_document(ed.document), nullptr);
        EXPECT_EQ(ed.frame(false).fingerprinted, 2u) << name;
        expect_as_whole_rebuild(ed, name);
    }
}

} // namespace undo_rebuild
