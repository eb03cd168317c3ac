// The compiles handed to the background threads: whatever the number of threads and the order they end in, what the
// frames take is what compiling each variant in place makes, and every one asked for comes back.
#include "tolvo-editor/document/derived_rebuild.h"

#include "json_text.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <new>

#include <sys/resource.h>
#include <unistd.h>

namespace {

// The allocations made on each thread, counted by this program's own operator new: what a frame's take of the
// compiles costs on the frame's thread, whatever the compile threads allocate meanwhile. Every plain form is
// replaced, so that each memory is given back by the same allocator that gave it.
thread_local std::size_t allocations_here = 0;

void* counted_allocation(std::size_t size) noexcept
{
    ++allocations_here;
    return std::malloc(size == 0 ? 1 : size);
}

void* counted_or_thrown(std::size_t size)
{
    if (void* memory = counted_allocation(size))
        return memory;
    throw std::bad_alloc();
}

} // namespace

void* operator new(std::size_t size) { return counted_or_thrown(size); }
void* operator new[](std::size_t size) { return counted_or_thrown(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return counted_allocation(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return counted_allocation(size); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { std::free(memory); }

namespace {

using base::json::Array;
using base::json::Object;
using base::json::Value;
using editor::arena::CompiledMotions;
using editor::test::parse_value;

// Bots of three kinds in turn: keys to walk, a recipe to hold, and keys with no position key (a compile that fails).
Value mixed_arena(int count)
{
    std::string text = R"({"Bots":[)";
    for (int b = 0; b < count; ++b) {
        text += b ? "," : "";
        text += R"({"Id":"b)" + std::to_string(b) + R"(","Pos":{"X":)" + std::to_string(b * 30) +
                R"(,"Y":0,"Z":0},"Variants":[)";
        switch (b % 3) {
        case 0:
            text += R"({"Id":"v1","Timeline":{"Pos":[{"T":1,"V":{"X":)" + std::to_string(b * 30 + 10 + b % 7) +
                    R"(,"Y":)" + std::to_string(b % 5) + R"(,"Z":0}}]}})";
            break;
        case 1:
            text += R"({"Id":"v1","Recipe":{"Kind":"Hold"}})";
            break;
        default:
            text += R"({"Id":"v1","Recipe":{"Kind":"NoSuchKind"}})";
            break;
        }
        text += "]}";
    }
    return parse_value(text + "]}");
}

const Array& bots_of(const Value& arena) { return *arena.get_if<Object>()->find("Bots")->get_if<Array>(); }
const Value& variant_of(const Value& bot) { return (*bot.get_if<Object>()->find("Variants")->get_if<Array>())[0]; }

// Takes the compiles as the frames do until none is out; a hung thread fails the test instead of hanging it.
void take_all(CompiledMotions& cache, Value& arena)
{
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (cache.background->outstanding() > 0 && std::chrono::steady_clock::now() < give_up) {
        editor::arena::take_compiled(cache, arena, nullptr);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_EQ(cache.background->outstanding(), 0u) << "compiles still out after two minutes";
}

TEST(BackgroundCompiles, EveryCompileComesBackAsTheInPlaceCompileWhateverTheThreads)
{
    constexpr int count = 150;
    const Value original = mixed_arena(count);
    std::vector<std::pair<std::size_t, std::size_t>> every;
    for (std::size_t b = 0; b < count; ++b)
        every.emplace_back(b, 0);
    CompiledMotions in_place;
    Value in_place_arena = original;
    editor::arena::prime_variants(in_place, in_place_arena, 0, nullptr, 1, every);
    for (const std::size_t threads : {1u, 2u, 5u}) {
        SCOPED_TRACE(testing::Message() << threads << " threads");
        CompiledMotions behind;
        behind.background = std::make_shared<editor::arena::BackgroundCompiles>(nullptr, [] {}, threads);
        Value arena = original;
        editor::arena::prime_variants(behind, arena, 0, nullptr, 1, every);
        ASSERT_EQ(behind.background->outstanding(), static_cast<std::size_t>(count)) << "all handed out";
        take_all(behind, arena);
        ASSERT_EQ(behind.size(), in_place.size());
        for (std::size_t b = 0; b < count; ++b) {
            SCOPED_TRACE(testing::Message() << "bot " << b);
            const Value& bot = bots_of(arena)[b];
            const auto key = std::make_pair("b" + std::to_string(b), std::string("v1"));
            const auto& got = behind.at(key);
            const auto& want = in_place.at(key);
            EXPECT_FALSE(got.pending);
            EXPECT_EQ(got.fingerprint, want.fingerprint);
            EXPECT_EQ(got.motion, want.motion);
            ASSERT_EQ(got.problems.size(), want.problems.size());
            for (std::size_t p = 0; p < got.problems.size(); ++p)
                EXPECT_EQ(got.problems[p].text, want.problems[p].text);
            // A motion made is written into its variant, where a saved arena keeps it.
            const Value* written = variant_of(bot).get_if<Object>()->find("Motion");
            if (want.motion) {
                ASSERT_NE(written, nullptr);
                EXPECT_EQ(*written, *want.motion);
            } else {
                EXPECT_EQ(written, nullptr);
            }
        }
    }
    // The mix compiled both ways: some variants fail, the others have motions.
    std::size_t failed = 0;
    for (const auto& [key, entry] : in_place)
        failed += entry.motion ? 0 : 1;
    EXPECT_GT(failed, 0u);
    EXPECT_LT(failed, static_cast<std::size_t>(count));
}

// A variant edited while its first compile is out is asked for again: only the compile of what it is now is taken,
// whichever of the two threads ends first.
TEST(BackgroundCompiles, OnlyTheCompileOfTheVariantAsItIsNowIsTaken)
{
    Value arena = mixed_arena(1);
    CompiledMotions cache;
    cache.background = std::make_shared<editor::arena::BackgroundCompiles>(nullptr, [] {}, 2);
    const std::vector<std::pair<std::size_t, std::size_t>> first{{0, 0}};
    editor::arena::prime_variants(cache, arena, 0, nullptr, 1, first);
    Value& bot = (*arena.get_if<Object>()->find("Bots")->get_if<Array>())[0];
    Value& variant = (*bot.get_if<Object>()->find("Variants")->get_if<Array>())[0];
    auto& pos = *variant.get_if<Object>()->find("Timeline")->get_if<Object>()->find("Pos")->get_if<Array>();
    pos[0].get_if<Object>()->find("V")->get_if<Object>()->insert_or_assign("Y", Value(200));
    editor::arena::prime_variants(cache, arena, 0, nullptr, 2, first);
    take_all(cache, arena);
    CompiledMotions in_place;
    Value in_place_arena = arena;
    editor::arena::prime_variants(in_place, in_place_arena, 0, nullptr, 1, first);
    const auto key = std::make_pair(std::string("b0"), std::string("v1"));
    EXPECT_FALSE(cache.at(key).pending);
    EXPECT_EQ(cache.at(key).fingerprint, in_place.at(key).fingerprint);
    ASSERT_TRUE(in_place.at(key).motion);
    EXPECT_EQ(cache.at(key).motion, in_place.at(key).motion);
}

// An arena opened, and a rebuild that finds many variants changed, hand their compiles to the threads all at once:
// the frame's thread takes the threads' queue once for them, never once a variant (a wait on compile threads that a
// busy machine has put aside, while they hold the queue). What comes back is still every compile asked for.
TEST(BackgroundCompiles, AWholeArenasCompilesGoToTheThreadsInOneHandOff)
{
    constexpr int count = 120;
    Value arena = mixed_arena(count);
    std::vector<std::pair<std::size_t, std::size_t>> every;
    for (std::size_t b = 0; b < count; ++b)
        every.emplace_back(b, 0);
    CompiledMotions cache;
    cache.background = std::make_shared<editor::arena::BackgroundCompiles>(nullptr, [] {}, 3);
    editor::arena::prime_variants(cache, arena, 0, nullptr, 1, every);
    EXPECT_EQ(cache.background->outstanding(), static_cast<std::size_t>(count));
    EXPECT_EQ(cache.background->handoffs(), 1u) << "priming the arena";
    take_all(cache, arena);
    // Every bot moved: the rebuild asks for each variant again.
    for (Value& bot : *arena.get_if<Object>()->find("Bots")->get_if<Array>())
        bot.get_if<Object>()->find("Pos")->get_if<Object>()->insert_or_assign("Y", Value(40));
    const std::size_t asked = editor::arena::rebuild_motions(cache, arena, 0, nullptr, nullptr, 2);
    EXPECT_EQ(asked, static_cast<std::size_t>(count));
    EXPECT_EQ(cache.background->handoffs(), 2u) << "the rebuild after every bot moved";
    take_all(cache, arena);
    for (std::size_t b = 0; b < count; ++b)
        EXPECT_FALSE(cache.at(std::make_pair("b" + std::to_string(b), std::string("v1"))).pending) << b;
}

// Bots whose one keyed variant walks through `keys` positions: each compile makes a long motion.
Value walking_arena(int count, int keys)
{
    std::string text = R"({"Bots":[)";
    for (int b = 0; b < count; ++b) {
        text += b ? "," : "";
        text += R"({"Id":"b)" + std::to_string(b) + R"(","Pos":{"X":0,"Y":)" + std::to_string(b * 40) +
                R"(,"Z":0},"Variants":[{"Id":"v1","Timeline":{"Pos":[)";
        for (int k = 0; k < keys; ++k)
            text += std::string(k ? "," : "") + R"({"T":)" + std::to_string(k + 1) + R"(,"V":{"X":)" +
                    std::to_string((k + 1) * 25) + R"(,"Y":)" + std::to_string(b * 40 + (k % 2) * 15) +
                    R"(,"Z":0}})";
        text += "]}}]}";
    }
    return parse_value(text + "]}");
}

// A frame that finds a big batch all but done waits for its last few and takes them with the rest, in one take.
TEST(BackgroundCompiles, TheLastFewOfABatchAllButDoneAreWaitedForAndTakenWithIt)
{
    constexpr std::size_t count = 44, last = 4;
    Value arena = walking_arena(static_cast<int>(count), 400);
    std::vector<std::pair<std::size_t, std::size_t>> most, rest;
    for (std::size_t b = 0; b < count; ++b)
        (b < count - last ? most : rest).emplace_back(b, 0);
    CompiledMotions cache;
    cache.background = std::make_shared<editor::arena::BackgroundCompiles>(nullptr, [] {}, 1);
    editor::arena::prime_variants(cache, arena, 0, nullptr, 1, most);
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    // Asked to wait for none, it tells whether every compile handed out is done.
    const auto all_done = [&] { return cache.background->wait_for_last(0, std::chrono::steady_clock::duration::zero()); };
    while (!all_done() && std::chrono::steady_clock::now() < give_up)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_TRUE(all_done());
    editor::arena::prime_variants(cache, arena, 0, nullptr, 1, rest);

    EXPECT_TRUE(cache.background->wait_for_last(2 * last, std::chrono::minutes(2)));
    EXPECT_EQ(editor::arena::take_compiled(cache, arena), count) << "the last few with the rest";
    EXPECT_EQ(cache.background->outstanding(), 0u);
}

// How many values a motion is made of: what copying it allocates at the least.
std::size_t values_in(const Value& value)
{
    std::size_t count = 1;
    if (const auto* array = value.get_if<Array>())
        for (const Value& element : *array)
            count += values_in(element);
    if (const auto* object = value.get_if<Object>())
        for (const auto& [name, member] : *object)
            count += values_in(member);
    return count;
}

// The frame that takes a batch of compiles writes each motion into its variant without copying it there: the
// compile thread made the copy the arena takes. A copy on the frame's thread costs an allocation for every value of
// every motion, thousands of them in a frame that takes a big arena's batch.
TEST(BackgroundCompiles, TheFrameTakesEachMotionWithoutCopyingIt)
{
    constexpr int count = 24;
    Value arena = walking_arena(count, 40);
    std::vector<std::pair<std::size_t, std::size_t>> every;
    for (std::size_t b = 0; b < count; ++b)
        every.emplace_back(b, 0);
    CompiledMotions cache;
    cache.background = std::make_shared<editor::arena::BackgroundCompiles>(nullptr, [] {}, 3);
    editor::arena::prime_variants(cache, arena, 0, nullptr, 1, every);
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    std::size_t taken = 0, written = 0, allocated = 0;
    while (cache.background->outstanding() > 0 && std::chrono::steady_clock::now() < give_up) {
        const std::size_t before = allocations_here;
        taken += editor::arena::take_compiled(cache, arena, &written);
        allocated += allocations_here - before;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_EQ(taken, static_cast<std::size_t>(count));
    ASSERT_EQ(written, static_cast<std::size_t>(count));
    std::size_t values = 0;
    for (const Value& bot : bots_of(arena)) {
        const Value* motion = variant_of(bot).get_if<Object>()->find("Motion");
        ASSERT_NE(motion, nullptr);
        values += values_in(*motion);
    }
    // Each variant's place in the arena is looked up and its member added: a few allocations a variant, where a
    // copy of its motion would make hundreds.
    ASSERT_GT(values, static_cast<std::size_t>(count) * 500) << "the motions are long enough to tell a copy apart";
    EXPECT_LT(allocated, static_cast<std::size_t>(count) * 16)
        << "allocated " << allocated << " for " << count << " motions of " << values << " values";
}

// The niceness of each of this process's threads, by thread id, as the kernel lists them.
std::map<std::string, int> thread_niceness()
{
    std::map<std::string, int> all;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream file(task.path() / "stat");
        std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        // The name in parentheses may hold blanks: the fields are counted after its closing one, the state first.
        const auto end = text.rfind(')');
        if (end == std::string::npos)
            continue;
        std::istringstream fields(text.substr(end + 1));
        std::string field;
        for (int i = 3; i <= 19 && fields >> field; ++i)
            if (i == 19)
                all[task.path().filename().string()] = std::stoi(field);
    }
    return all;
}

// Starts the compiles from the calling thread and expects their one thread to run below it.
void expect_the_compile_thread_below_this_one()
{
    const std::map<std::string, int> before = thread_niceness();
    const int own = before.at(std::to_string(::gettid()));
    Value arena = mixed_arena(3);
    CompiledMotions cache;
    cache.background = std::make_shared<editor::arena::BackgroundCompiles>(nullptr, [] {}, 1);
    const std::vector<std::pair<std::size_t, std::size_t>> first{{0, 0}};
    // A compile taken back is one the thread ran, after it set itself up.
    editor::arena::prime_variants(cache, arena, 0, nullptr, 1, first);
    take_all(cache, arena);
    int lowered = 0;
    for (const auto& [thread, niceness] : thread_niceness()) {
        if (before.contains(thread))
            continue;
        EXPECT_GT(niceness, own) << "thread " << thread;
        ++lowered;
    }
    EXPECT_EQ(lowered, 1) << "the one compile thread";
}

// The compiles behind the frames run below the frame's thread, so that on a machine whose cores are all busy a frame
// does not wait for them.
TEST(BackgroundCompiles, TheThreadsRunBelowTheFramesThread)
{
    expect_the_compile_thread_below_this_one();
}

// An editor started already lowered (under `nice`) keeps its compiles below its frames: they are lowered from where
// the frame's thread stands, not to a fixed niceness that may lie above it. The frame's thread here is one of its own,
// raised first, so that the rest of the tests keep the process's niceness; new threads start at their maker's.
TEST(BackgroundCompiles, TheThreadsRunBelowAFramesThreadStartedLowered)
{
    std::thread frame([] {
        ASSERT_EQ(setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), 15), 0);
        expect_the_compile_thread_below_this_one();
    });
    frame.join();
}

} // namespace

namespace {

// Ending the compiles (the editor's window closed) waits only for those under way: the threads take no further job
// of the queue once told to stop, so that a big arena's queue is not compiled out, on every core, after the window
// went. Each compile done is taken as it comes, to be counted, by the wake-up the threads call.
TEST(BackgroundCompiles, EndingThemDropsTheCompilesNotBegun)
{
    constexpr int count = 3000;
    constexpr std::size_t threads = 3;
    const Value arena = mixed_arena(count);
    std::atomic<std::size_t> compiled = 0;
    editor::arena::BackgroundCompiles* compiles = nullptr;
    auto owned = std::make_unique<editor::arena::BackgroundCompiles>(
        nullptr, [&] { compiled += compiles->take().size(); }, threads);
    compiles = owned.get();
    {
        editor::arena::BackgroundCompiles::Batch batch(compiles);
        for (int b = 0; b < count; ++b) {
            const Value& bot = bots_of(arena)[static_cast<std::size_t>(b)];
            compiles->submit({"b" + std::to_string(b), "v1"}, static_cast<std::uint64_t>(b + 1), bot, variant_of(bot));
        }
    }
    owned.reset();
    // The few under way when told, and what a thread begins between its last take and the stop.
    EXPECT_LT(compiled.load(), static_cast<std::size_t>(count) / 2);
}

} // namespace
