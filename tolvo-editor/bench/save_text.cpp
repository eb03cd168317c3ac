// The open arena's saved text, which the save chip and the autosave ask for after every edit (a drag edits in every
// frame) and the save sends: a large arena beside a small one in the same run, each written as the editor writes it
// now (straight from the document, leaving the service's and the derived members out on the way) and as a copy of the
// document with those members taken out and then written. The arenas are the benchmarks' generated ones with what
// the editor adds to an open arena: each variant's compiled "Motion" and each bot's "Randomness"."OffsetMax".
// Beside them, what a save does on this thread to hand the document to its request thread: a copy of the whole
// document (as saves once did); the pieces made by comparing the document against a snapshot (as saves did before
// they took the history's, and still do while a drag holds the history), for the first save of an open arena
// (nothing to share) and for a save after one bot was moved (all else shared); and the pieces taken from the undo
// history's snapshot (backend/save_snapshot.h), the same two saves, with what the history's recording of that
// move costs (done after every edit, save or not), comparing every bot and told the one bot written. Last, the open
// arena's text as the editor now keeps it after such a move: its bots' texts kept and the one moved written again
// (backend/open_text.h), beside the whole write it stands in for. Each figure is the median of repeats.
// Not a test: run it by hand from a build of the programs (build/run).
//   editor_bench_save_text [bots=4000]   (the 10-bot arena is always measured)
#include "tolvo-editor/services/backend/backend.h"
#include "tolvo-editor/services/backend/derived.h"
#include "tolvo-editor/services/backend/open_text.h"
#include "tolvo-editor/services/backend/save_snapshot.h"
#include "tolvo-editor/tests/runs/editor_process.h"
#include "tolvo-editor/document/history.h"
#include "tolvo-editor/document/write_log.h"

#include "base/json/parse.h"
#include "base/json/writer.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

using base::json::Array;
using base::json::Object;
using base::json::Value;

// The generated arena of `count` bots as the editor holds it once their motions are compiled.
Value open_arena(int count)
{
    auto parsed = base::json::parse(editor::testing::arena_of(count));
    Value arena = base::json::read_json_value(parsed->root()).value();
    for (Value& bot : *arena.get_if<Object>()->find("Bots")->get_if<Array>()) {
        Object& members = *bot.get_if<Object>();
        Object randomness;
        randomness.insert_or_assign("OffsetMax", Value(std::uint64_t{12}));
        members.insert_or_assign("Randomness", Value(std::move(randomness)));
        for (Value& variant : *members.find("Variants")->get_if<Array>()) {
            // A second of motion at 64 ticks: a position per tick.
            Array ticks;
            for (int tick = 0; tick < 64; ++tick)
                ticks.push_back(Value(Array{Value(tick * 1.5), Value(tick * 0.25), Value(0.0)}));
            Object motion;
            motion.insert_or_assign("Ticks", Value(std::move(ticks)));
            variant.get_if<Object>()->insert_or_assign("Motion", Value(std::move(motion)));
        }
    }
    return arena;
}

// The median of `repeats` runs of `work`, in milliseconds.
double median_ms(int repeats, const std::function<std::size_t()>& work)
{
    std::vector<double> times;
    std::size_t kept = 0;
    for (int i = 0; i < repeats; ++i) {
        const auto from = std::chrono::steady_clock::now();
        kept += work();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - from).count());
    }
    std::nth_element(times.begin(), times.begin() + repeats / 2, times.end());
    if (kept == 0)
        std::fprintf(stderr, "nothing was written\n");
    return times[repeats / 2];
}

struct Figures {
    double direct = 0;
    double copied = 0;
    double whole_copy = 0; // a copy of the whole document, less the service's members
    double first_pieces = 0; // the pieces of a first save, compared
    double next_pieces = 0; // the pieces of a save after one bot moved, compared
    double first_recorded = 0; // the pieces of a first save, taken from the history's snapshot
    double next_recorded = 0; // the same after one bot moved
    double record = 0; // the history's recording of one bot moved
    double record_said = 0; // the same told which bot was written, as the editor's edits tell it
    double kept_text = 0; // the open text after one bot moved, the other bots' texts kept
    std::size_t bytes = 0;
};

Figures measure(int count, int repeats)
{
    const Value arena = open_arena(count);
    Figures figures;
    figures.bytes = editor::backend::saved_text(arena).size();
    figures.direct = median_ms(repeats, [&] { return editor::backend::saved_text(arena).size(); });
    figures.copied = median_ms(repeats, [&] {
        return base::json::to_text(editor::arena::strip_derived_members(editor::backend::without_service_members(arena)))
            .value()
            .size();
    });
    figures.whole_copy = median_ms(repeats, [&] {
        return editor::backend::without_service_members(arena).get_if<Object>()->size();
    });
    figures.first_pieces = median_ms(repeats, [&] {
        return editor::backend::take_save_snapshot(arena, nullptr, nullptr).pieces.size();
    });
    // Each save moves one bot and takes its pieces against those of the save before, as the autosave does.
    Value edited = arena;
    auto kept = editor::backend::take_save_snapshot(edited, nullptr, nullptr);
    Array& bots = *edited.get_if<Object>()->find("Bots")->get_if<Array>();
    std::size_t turn = 0;
    const auto move_one = [&] {
        const std::size_t moved = turn++ % bots.size();
        Object& pos = *bots[moved].get_if<Object>()->find("Pos")->get_if<Object>();
        pos.insert_or_assign("Y", Value(static_cast<double>(turn)));
        return moved;
    };
    figures.next_pieces = median_ms(repeats, [&] {
        move_one();
        kept = editor::backend::take_save_snapshot(edited, nullptr, &kept);
        return kept.pieces.size();
    });
    // The history of the open arena as its install starts it, then one bot moved and recorded before each save.
    editor::history::History history = editor::history::start(arena);
    const int many = repeats * 10;
    figures.first_recorded = median_ms(many, [&] {
        return editor::backend::take_save_snapshot(arena, &*history.current, nullptr).pieces.size();
    });
    figures.record = median_ms(repeats, [&] {
        move_one();
        return editor::history::record(history, edited) ? std::size_t{1} : 0;
    });
    figures.record_said = median_ms(repeats, [&] {
        const std::size_t written[] = {move_one()};
        return editor::history::record(history, edited, {}, written) ? std::size_t{1} : 0;
    });
    figures.next_recorded = median_ms(many, [&] {
        return editor::backend::take_save_snapshot(edited, &*history.current, nullptr).pieces.size();
    });
    // The revisions as the document raises them, each logged with the bot it moved.
    editor::WriteLog log;
    editor::backend::OpenText memo;
    std::uint64_t revision = 1;
    editor::log_writes(log, revision, std::nullopt);
    (void)editor::backend::update_open_text(memo, edited, {{revision, &log}});
    figures.kept_text = median_ms(repeats, [&] {
        const std::size_t written[] = {move_one()};
        editor::log_writes(log, ++revision, written);
        return editor::backend::update_open_text(memo, edited, {{revision, &log}}).size();
    });
    if (memo.text != editor::backend::saved_text(edited))
        std::fprintf(stderr, "the kept text is not the text written whole\n");
    return figures;
}

} // namespace

int main(int argc, char** argv)
{
    const int bots = argc > 1 ? std::max(1, std::atoi(argv[1])) : 4000;
    constexpr int small = 10;
    const Figures few = measure(small, 201);
    const Figures many = measure(bots, 21);
    std::printf("%-8s %10s %14s %14s %10s\n", "bots", "text KiB", "written ms", "copied ms", "x copied");
    for (const auto& [count, f] : {std::pair{small, few}, std::pair{bots, many}})
        std::printf("%-8d %10zu %14.3f %14.3f %10.2f\n", count, f.bytes / 1024, f.direct, f.copied,
                    f.direct > 0 ? f.copied / f.direct : 0.0);
    std::printf("\nthe open text after one bot moved, ms\n%-8s %14s %14s %10s\n", "bots", "written whole",
                "bots kept", "x whole");
    for (const auto& [count, f] : {std::pair{small, few}, std::pair{bots, many}})
        std::printf("%-8d %14.3f %14.3f %10.3f\n", count, f.direct, f.kept_text,
                    f.direct > 0 ? f.kept_text / f.direct : 0.0);
    std::printf("%d bots against %d: the kept text takes %.1f times as long (%.1f written whole)\n\n", bots, small,
                few.kept_text > 0 ? many.kept_text / few.kept_text : 0.0,
                few.direct > 0 ? many.direct / few.direct : 0.0);
    std::printf("%d bots against %d: written %.1f times as long, copied %.1f times\n", bots, small,
                few.direct > 0 ? many.direct / few.direct : 0.0, few.copied > 0 ? many.copied / few.copied : 0.0);
    std::printf("\na save's hand-over on the GUI thread, ms\n");
    std::printf("%-8s %14s %14s %14s %14s %14s %14s %14s\n", "bots", "whole copy", "1st compared", "next compared",
                "1st recorded", "next recorded", "record a move", "bot said");
    for (const auto& [count, f] : {std::pair{small, few}, std::pair{bots, many}})
        std::printf("%-8d %14.3f %14.3f %14.3f %14.4f %14.4f %14.3f %14.4f\n", count, f.whole_copy, f.first_pieces,
                    f.next_pieces, f.first_recorded, f.next_recorded, f.record, f.record_said);
    std::printf("recording a move with its bot said: %.1f times as long at %d bots as at %d (%.1f comparing every "
                "bot)\n",
                few.record_said > 0 ? many.record_said / few.record_said : 0.0, bots, small,
                few.record > 0 ? many.record / few.record : 0.0);
    std::printf("%d bots against %d: the next save's hand-over from the history takes %.1f times as long (%.1f when "
                "compared); against the compared one at %d bots it takes %.4f of its time\n",
                bots, small, few.next_recorded > 0 ? many.next_recorded / few.next_recorded : 0.0,
                few.next_pieces > 0 ? many.next_pieces / few.next_pieces : 0.0, bots,
                many.next_pieces > 0 ? many.next_recorded / many.next_pieces : 0.0);
    return 0;
}
