#pragma once
// Keeps the compiled "Motion" of every bot variant in step with the document: each variant is compiled again only
// when something the compile reads changed (its fingerprint), and a compile failure becomes a problem of that
// variant while its stored motion stays. The same compile gives the bot view its keys and its track, so that every
// user of a variant's motion shares one compile per change.
#include "tolvo-editor/document/offset_max.h"
#include "tolvo-editor/document/snapshot.h"
#include "sim/compile/variant_track.h"
#include "sim/timeline/bot_timeline.h"
#include "sim/timeline/recording.h"
#include "base/json/value.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace editor {
struct OpenDocument;
} // namespace editor

namespace editor::arena {

struct CompileProblem {
    std::string text;
    std::string source;
    std::uint8_t level = 2;
    bool operator==(const CompileProblem&) const = default;
};

struct VariantProblem {
    std::string bot;
    std::string variant;
    CompileProblem problem;
    bool operator==(const VariantProblem&) const = default;
};

struct CompiledVariant {
    std::uint64_t fingerprint = 0;
    std::optional<base::json::Value> motion;
    std::vector<CompileProblem> problems;
    // The compile (none while a stored motion stands in for it), and for the bot view the parsed keys of a keyed
    // variant and its track, made with the compile where it comes with it, else when first asked for.
    std::shared_ptr<const sim::compile::VariantCompile> compiled;
    std::shared_ptr<const sim::timeline::BotTimeline> keys;
    bool track_made = false;
    std::shared_ptr<const sim::timeline::Recording> track;
    // Its compile under `fingerprint` is out on the background thread: until it is taken the entry shows the motion
    // and track of before (none for a variant first seen) with the keys read from the variant as it is now.
    bool pending = false;
    // The document revision and scene under which `fingerprint` was last found current: a read under the same two
    // takes the entry without hashing the variant again, which the view does for every bot in every frame.
    std::optional<std::pair<std::uint64_t, std::uint64_t>> current_at;
    // The (bot index, variant index) it was last read at: a compile taken later looks there first for its variant.
    std::optional<std::pair<std::size_t, std::size_t>> place;
    // The cache's generation when the entry was last made or replaced: what was drawn of one bot under a later
    // generation is still that bot's picture if none of its entries was made since.
    std::uint64_t made = 0;
};

class BackgroundCompiles;

// By (bot Id, variant Id). With `background` the compiles go to its thread and are taken with take_compiled, so
// that opening an arena of thousands of bots never holds a frame for their compiles; without it each is made when
// asked for.
struct CompiledMotions : std::map<std::pair<std::string, std::string>, CompiledVariant> {
    std::shared_ptr<BackgroundCompiles> background;
    // Raised whenever an entry is made, replaced or dropped: what is drawn from the entries is kept under it.
    std::uint64_t generation = 0;
    // The variants rebuild_motions hashed, over the cache's life: the rebuild's log line says how many a change
    // cost, which is what an edit of one bot in a big arena should keep small.
    std::uint64_t fingerprinted = 0;
    // The bots whose variants rebuild_motions read from the arena, over the cache's life: a bot known unchanged keeps
    // its entries from their slots without being read at all.
    std::uint64_t bots_listed = 0;
    // The compile problems as last listed, under the generation they were listed at.
    struct ListedProblems {
        std::uint64_t generation = 0;
        std::shared_ptr<const std::vector<VariantProblem>> list;
    };
    mutable std::optional<ListedProblems> problems_listed;
    // The problems those listings held, over the cache's life: a check that found the list current adds none.
    mutable std::uint64_t problems_put_in_lists = 0;
    // The entry of each (bot index, variant index) as read under one document revision and scene: the view reads
    // every bot's entry in every frame, and finding each by its pair of Ids costs more than drawing it. The entries
    // are the map's own nodes, so the slots are dropped whenever one is erased, and a copy of the cache starts
    // without them.
    struct Slots {
        Slots() = default;
        Slots(const Slots&) {}
        Slots& operator=(const Slots&)
        {
            clear();
            return *this;
        }
        void clear()
        {
            at.reset();
            whole = false;
            by_bot.clear();
        }
        std::optional<std::pair<std::uint64_t, std::uint64_t>> at;
        // Every variant of every bot is in its slot under `at`, as a rebuild under it leaves them.
        bool whole = false;
        std::vector<std::vector<CompiledVariant*>> by_bot;
    };
    Slots slots;
};

// Threads that compile variants over one collision world, taken up in the order asked: copies of the bot and
// variant go to them, and the results wait to be taken by the frame, in the order they were done. `wake` is called
// from a thread when results are waiting after none were (the window's wake-up).
// An opened arena of thousands of bots compiles each of their variants: one thread took seconds where all cores take
// a fraction of that. Past this many the threads wait on each other for the queue and the collision world's memory
// more than they compile.
constexpr std::size_t most_compile_threads = 8;
// One thread for each core but the one the frames are drawn on, within most_compile_threads.
std::size_t default_compile_threads();
// The last compiles of a batch a frame waits for, and how long at the most: a few in the threads' hands take well
// under a millisecond each, and the bound keeps a slow one from holding the window.
constexpr std::size_t most_compiles_waited_for = 64;
constexpr std::chrono::milliseconds longest_wait_for_compiles{25};

class BackgroundCompiles {
public:
    // `threads` is clamped to 1..most_compile_threads; by default one for each core but the frame's.
    BackgroundCompiles(std::shared_ptr<const ::arena::movement::World> world, std::function<void()> wake,
                       std::size_t threads = default_compile_threads());
    BackgroundCompiles(const BackgroundCompiles&) = delete;
    BackgroundCompiles& operator=(const BackgroundCompiles&) = delete;
    // Waits for the compiles under way; those not begun are dropped.
    ~BackgroundCompiles();

    const ::arena::movement::World* world() const { return world_.get(); }
    struct Result {
        std::pair<std::string, std::string> key;
        CompiledVariant entry;
        // The entry's motion once more, copied on the compile thread: the arena takes it as it is, so that the frame
        // that takes a big arena's batch moves each motion into its variant instead of copying it there.
        std::optional<base::json::Value> written;
    };
    void submit(std::pair<std::string, std::string> key, std::uint64_t fingerprint, base::json::Value bot,
                base::json::Value variant);
    std::vector<Result> take();
    // Asked for and not yet taken (those waiting in an open batch included).
    std::size_t outstanding() const;
    // Waits at most `longest` for the last compiles asked for when no more than `most_left` are left to compile and at
    // least three times as many are done and wait to be taken: the frame that takes a big batch then takes its last
    // few with it, where taking them a frame later would have every bot and the 3D picture drawn once more for a
    // handful. Returns at once otherwise (an edit's one compile, a batch just handed out). True when none is left.
    bool wait_for_last(std::size_t most_left, std::chrono::steady_clock::duration longest);
    // While a batch is open the compiles asked for wait in it, and go to the threads together when the last one open
    // ends: a frame that asks for thousands takes the threads' queue once, instead of once a compile, each time
    // waiting for a thread that holds it (threads below the frame's priority, which a busy machine puts aside). A
    // batch is opened, asked into and ended on the one thread that asks, as submit and outstanding are; none for a
    // null pointer.
    class Batch {
    public:
        explicit Batch(BackgroundCompiles* compiles);
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
        ~Batch();

    private:
        BackgroundCompiles* compiles_;
    };
    // How many times compiles were put on the threads' queue, each a taking of the lock the threads share and a
    // wake-up of them: what a frame that asks for thousands of compiles may wait on.
    std::uint64_t handoffs() const { return handoffs_; }

private:
    struct Job {
        std::pair<std::string, std::string> key;
        std::uint64_t fingerprint = 0;
        base::json::Value bot;
        base::json::Value variant;
    };
    void run(std::stop_token stop);
    // Puts `jobs` on the queue under one taking of the lock and wakes the threads for them.
    void hand_off(std::deque<Job> jobs);

    std::shared_ptr<const ::arena::movement::World> world_;
    std::function<void()> wake_;
    mutable std::mutex mutex_;
    std::condition_variable_any ready_;
    // Told when the last compile asked for is done.
    std::condition_variable all_done_;
    std::deque<Job> jobs_;
    std::vector<Result> done_;
    std::size_t outstanding_ = 0;
    // Only the asking thread's: the batches open and the compiles asked for in them.
    std::uint64_t handoffs_ = 0;
    std::size_t batches_open_ = 0;
    std::deque<Job> batched_;
    std::vector<std::jthread> threads_;
};

// Gives the cache a background thread over `world`, a new one when the world is another; the compiles the old
// thread still owed are asked for again by the next reads.
void compile_in_background(CompiledMotions& cache, std::shared_ptr<const ::arena::movement::World> world,
                           std::function<void()> wake);
// Takes the background results that are still the entries' current compiles into the cache and writes each motion
// that differs into its variant in `arena` (a derived member: no edit). Returns how many were taken; `written`
// counts the motions written, and `written_bots` gets the index of the bot of each (in no order, a bot as often as
// its variants were written).
std::size_t take_compiled(CompiledMotions& cache, base::json::Value& arena, std::size_t* written = nullptr,
                          std::vector<std::size_t>* written_bots = nullptr);

// What a picture of every bot at once (the bots' layer, the characters' poses) reads of the entries' generation.
// While compiles are still coming back, a batch at a time, a generation raised within generation_hold_seconds of
// the one last taken (or of the last read with none out), or in the frame right after the one that took it, waits:
// otherwise every frame a batch comes in draws all bots again for a few of them. The batch that leaves no compile
// out is taken at once, so the last picture is the one all the entries give. `frame` counts the window's frames.
// A new pose of every character is a whole 3D picture again, which on a software GPU beside other programs takes a
// second or more at thousands of bots: a hold shorter than such a frame held nothing, and an opening drew the world
// again for each batch. The status bar counts the compiles left meanwhile.
inline constexpr double generation_hold_seconds = 2.0;
struct GenerationHold {
    std::optional<std::uint64_t> generation;
    double at_seconds = 0;
    std::uint64_t frame = 0;
};
std::uint64_t held_generation(const CompiledMotions& cache, GenerationHold& hold, double now_seconds,
                              std::uint64_t frame);

// The entries whose compiles are out; with `at` (a document revision and scene) only those found current there,
// such as the ones an opening just primed. Once a rebuild has dropped the entries of an arena open before, all that
// are out are the open arena's (what the threads still owe the other arena is not counted).
std::size_t compiles_pending(const CompiledMotions& cache,
                             std::optional<std::pair<std::uint64_t, std::uint64_t>> at = std::nullopt);

// The compile key of a variant: the bot's "Pos", "Yaw", "Weapon", "Engage" and "Skill", the variant without any
// "Motion" member, and the scene identity.
std::uint64_t variant_fingerprint(const base::json::Value& bot, const base::json::Value& variant,
                                  std::uint64_t scene_identity);

// Compiles the variants whose fingerprint changed (a stored "Motion" is trusted without a scene until the variant's
// inputs change), drops the entries of variants that are gone, and writes each motion that differs back into its
// variant in the variant's member order (a variant whose compile is out keeps its stored motion until it is taken).
// Returns how many variants were compiled or handed to the background thread; `written` counts the motions written.
// `world` is the map's collision scene the compile traces against (none without a map; the identity is then 0).
// Under `revision` (see compiled_variant) each entry is left current and in its slot there.
// `unchanged` (by bot index) names the bots known to be bit for bit what they were under revision `since` in the
// same scene: an entry of theirs found current there is taken as current now without hashing its variant again.
struct UnchangedBots {
    std::uint64_t since = 0;
    std::vector<bool> bots;
};
// `written_bots` gets the index of the bot of each motion written, as take_compiled's.
std::size_t rebuild_motions(CompiledMotions& cache, base::json::Value& arena, std::uint64_t scene_identity,
                            const ::arena::movement::World* world = nullptr, std::size_t* written = nullptr,
                            std::optional<std::uint64_t> revision = std::nullopt,
                            const UnchangedBots* unchanged = nullptr,
                            std::vector<std::size_t>* written_bots = nullptr);

// The entry of `variant` (one of `bot`'s), compiled when it is missing or its fingerprint changed, under the rule
// rebuild_motions follows: a first seen variant with a stored Motion and no scene keeps that motion uncompiled.
// `compiled` counts the compiles. Nothing is written into the arena. With `revision` (the document's edit revision,
// raised by every edit) an entry found current at that revision and scene is taken as it is.
CompiledVariant& compiled_variant(CompiledMotions& cache, const base::json::Value& bot, const base::json::Value& variant,
                                  std::uint64_t scene_identity, const ::arena::movement::World* world,
                                  std::size_t* compiled = nullptr, std::optional<std::uint64_t> revision = std::nullopt);
// Makes the entries of the `which` variants of `arena` (each a bot's index and one of its variants' index; those
// missing are passed over) as compiled_variant does under `revision`, in that order, and slots each: what each entry
// is made from (its fingerprint, and the keys of one not yet in the cache) is read on all cores first.
void prime_variants(CompiledMotions& cache, const base::json::Value& arena, std::uint64_t scene_identity,
                    const ::arena::movement::World* world, std::uint64_t revision,
                    const std::vector<std::pair<std::size_t, std::size_t>>& which);
// The entry compiled_variant gave for the `variant`th variant of the `bot`th bot under `revision` and `scene_identity`,
// while it is still current there; none when it has to be found by its Ids (and is then given to slot_variant).
CompiledVariant* slotted_variant(CompiledMotions& cache, std::size_t bot, std::size_t variant, std::uint64_t revision,
                                 std::uint64_t scene_identity);
void slot_variant(CompiledMotions& cache, std::size_t bot, std::size_t variant, std::uint64_t revision,
                  std::uint64_t scene_identity, CompiledVariant& entry);
// The latest generation at which an entry of the `bot`th bot's variants was made (0 for a bot without variants),
// read from the slots alone while they hold every variant under `revision` and `scene_identity` (as the rebuild there
// leaves them) and each of the bot's entries is still current there; none otherwise.
std::optional<std::uint64_t> slotted_bot_made(const CompiledMotions& cache, std::size_t bot, std::uint64_t revision,
                                              std::uint64_t scene_identity);
// The track of that entry (none when the variant has nothing to play), made on first ask when its compile did not.
const std::shared_ptr<const sim::timeline::Recording>& variant_track(CompiledVariant& entry, const base::json::Value& bot,
                                                                     const base::json::Value& variant,
                                                                     const ::arena::movement::World* world);

// What the editor keeps between rebuilds besides the compiled motions (which the bot view holds, sharing them): the
// offsets, and the revision and instant of the last rebuild.
struct DerivedMotions {
    OffsetMaxCache offsets;
    std::uint64_t scene_identity = 0;
    std::optional<std::uint64_t> revision;
    std::optional<double> at_seconds;
    // The bots of the snapshot that held the document at `revision` (empty until one was seen there): an edit's or
    // an undo's snapshot shares every bot it did not touch with it, so only the bots whose items differ are hashed
    // again.
    std::vector<std::shared_ptr<const history::SnapshotItem>> bots_at;
};

// Takes the bots of `recorded` (the document's recorded snapshot, none while edits or writes wait) as those of the
// state's revision when the document is still at it: the motions written since (the rebuild's, compiles taken) are
// then in them.
void note_recorded_bots(DerivedMotions& state, std::uint64_t revision, const history::Snapshot* recorded);
// The bots of `recorded` that are the very items of `state.bots_at`, each at its index, in the same scene; none when
// there is nothing to compare with.
std::optional<UnchangedBots> unchanged_bots(const DerivedMotions& state, const history::Snapshot* recorded,
                                            std::uint64_t scene_identity);

// The snapshot that holds the document as it stands: the recorded one while every edit and write is recorded, else
// one made now into `made` against it (sharing every element bit for bit the same), so that an edit whose undo step
// is still to come (a name being typed, a drag, an edit of this frame) tells its bots apart by comparing, not
// hashing, them. None without a history.
const history::Snapshot* standing_snapshot(const OpenDocument& document, std::optional<history::Snapshot>& made);

// What one rebuild of the motions did: the variants compiled (or handed to the background thread), hashed, and the
// motions written back into the arena, and the bots listed.
struct MotionsRebuilt {
    std::size_t compiled = 0;
    std::uint64_t fingerprinted = 0;
    std::size_t written = 0;
    std::uint64_t bots_listed = 0; // bots whose variants were read from the arena
};
// The frame's rebuild of the motions of `document` into `cache` when one is due (see rebuild_due), told which bots are
// bit for bit what they were at the last one, so that what an edit or an undo step did not touch is neither hashed
// nor compiled again; `state` is left at the document's revision. None when no rebuild was due.
// `compile_key` is the scene identity of the compiles (see rebuild_motions), `scene_identity` the one the rebuild is
// due again under.
std::optional<MotionsRebuilt> rebuild_document_motions(DerivedMotions& state, CompiledMotions& cache,
                                                       OpenDocument& document, std::uint64_t compile_key,
                                                       const ::arena::movement::World* world,
                                                       std::uint64_t scene_identity, bool interacting,
                                                       double now_seconds);

// The per-frame rule: a rebuild is due when the document's revision or the scene moved since the last one; while
// the pointer is held, at most every 0.25 s.
bool rebuild_due(const DerivedMotions& state, std::uint64_t revision, bool interacting, double now_seconds,
                 std::uint64_t scene_identity = 0);

// The compile problems of the cache, in key order: listed again only when an entry was made, replaced or dropped
// since the last listing (the checks of every edit ask for them, and a big arena's entries each hold some).
std::shared_ptr<const std::vector<VariantProblem>> compile_problems(const CompiledMotions& cache);

} // namespace editor::arena
