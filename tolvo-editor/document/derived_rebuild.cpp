#include "tolvo-editor/document/derived_rebuild.h"

#include "tolvo-editor/document/document.h"
#include "tolvo-editor/document/members.h"
#include "tolvo-editor/document/objects/bot.h"
#include "tolvo-editor/document/objects/variant.h"
#include "arena-format/raw/record_codecs.h"
#include "arena-format/writer_value.h"
#include "sim/compile/compile_motion.h"
#include "arena-format/json/access.h"
#include "base/stamp.h"
#include "base/usable_cores.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <execution>
#include <iterator>
#include <set>
#include <utility>

#include <sys/resource.h>
#include <unistd.h>

namespace editor::arena {

namespace {

using base::json::Array;
using base::json::Object;
using base::json::Value;

// Every element counts, however long its list: a compile key that skipped some would keep the old motion after an
// edit of one of them.
void feed(base::Stamp& hash, const Value& value)
{
    const auto& data = value.data();
    if (value.is_null()) {
        hash.mix(1);
    } else if (const bool* flag = std::get_if<bool>(&data)) {
        hash.mix(*flag ? 3 : 2);
    } else if (const auto* u = std::get_if<std::uint64_t>(&data)) {
        hash.mix(std::bit_cast<std::uint64_t>(static_cast<double>(*u)));
    } else if (const auto* i = std::get_if<std::int64_t>(&data)) {
        hash.mix(std::bit_cast<std::uint64_t>(static_cast<double>(*i)));
    } else if (const auto* d = std::get_if<double>(&data)) {
        hash.mix(std::bit_cast<std::uint64_t>(*d));
    } else if (const auto* text = std::get_if<std::string>(&data)) {
        hash.mix(5);
        hash.mix_text(*text);
    } else if (const auto* array = std::get_if<Array>(&data)) {
        hash.mix(array->size() + 6);
        for (const Value& element : *array)
            feed(hash, element);
    } else if (const auto* object = std::get_if<Object>(&data)) {
        // The compiled members are left out of the count too, so that writing the compiled motion back never
        // changes the key.
        const auto counted = std::count_if(object->begin(), object->end(),
                                           [](const auto& member) { return !compiled_member(member.first); });
        hash.mix(static_cast<std::uint64_t>(counted) + 7);
        for (const auto& [name, member] : *object) {
            if (compiled_member(name))
                continue;
            hash.mix_text(name);
            feed(hash, member);
        }
    }
}

const Value& member_or_null(const Value& object, std::string_view name)
{
    static const Value null;
    const auto* members = object.get_if<Object>();
    const Value* found = members ? members->find(name) : nullptr;
    return found ? *found : null;
}

std::string id_text(const Value& object)
{
    const auto* text = member_or_null(object, "Id").get_if<std::string>();
    return text ? *text : std::string();
}

} // namespace

std::uint64_t variant_fingerprint(const Value& bot, const Value& variant, std::uint64_t scene_identity)
{
    base::Stamp hash;
    for (std::string_view name : motion_members())
        feed(hash, member_or_null(bot, name));
    feed(hash, variant);
    hash.mix(scene_identity);
    return hash.value();
}

namespace {

CompiledVariant compile_entry(std::uint64_t fingerprint, const Value& bot, const Value& variant,
                              const ::arena::movement::World* world)
{
    CompiledVariant result{fingerprint, std::nullopt, {},           nullptr,     nullptr,
                           false,       nullptr,      false,        std::nullopt, std::nullopt};
    auto made = std::make_shared<sim::compile::VariantCompile>(sim::compile::compile_variant(bot, variant, world));
    if (made->motion) {
        result.motion = ::arena::to_general_json(::arena::raw::Codec<::arena::Motion>::write(made->motion->motion));
        // What the compile's checks found is the author's to see, beside what it failed on.
        for (const auto& issue : made->motion->issues)
            result.problems.push_back({issue.text, issue.code, 1});
    } else {
        result.problems.push_back({made->motion.error(), "compile", 2});
    }
    if (made->keys)
        result.keys = std::shared_ptr<const sim::timeline::BotTimeline>(made, &*made->keys);
    if (made->track_made) {
        result.track_made = true;
        if (made->track)
            result.track = std::shared_ptr<const sim::timeline::Recording>(made, &*made->track);
    }
    result.compiled = std::move(made);
    return result;
}

// The keys of a keyed variant as it is now, read without a compile.
std::shared_ptr<const sim::timeline::BotTimeline> keys_of(const Value& variant)
{
    if (::arena::json::motion_source(variant) != ::arena::json::MotionSource::Timeline)
        return nullptr;
    auto keys = sim::timeline::bot_timeline_from_json(variant);
    return keys ? std::make_shared<const sim::timeline::BotTimeline>(std::move(*keys)) : nullptr;
}

// What compiled_variant works out of a variant before it touches the cache, when it was worked out beforehand.
struct Known {
    bool current = false; // the entry is current at the revision: nothing else was worked out
    std::uint64_t fingerprint = 0;
    bool keys_read = false; // `keys` is keys_of(variant), read because the cache had no entry of that fingerprint
    std::shared_ptr<const sim::timeline::BotTimeline> keys;
};

// The keys of the variant, as read beforehand or now.
std::shared_ptr<const sim::timeline::BotTimeline> known_keys(const Known* known, const Value& variant)
{
    return known && known->keys_read ? known->keys : keys_of(variant);
}

CompiledVariant& compiled_variant_known(CompiledMotions& cache, const Value& bot, const Value& variant,
                                        std::uint64_t scene_identity, const ::arena::movement::World* world,
                                        std::size_t* compiled, std::optional<std::uint64_t> revision,
                                        const Known* known)
{
    auto key = std::make_pair(id_text(bot), id_text(variant));
    auto entry = cache.find(key);
    const auto now = revision ? std::optional(std::make_pair(*revision, scene_identity)) : std::nullopt;
    if (now && entry != cache.end() && entry->second.current_at == now)
        return entry->second;
    // Found unchanged since it was last current: its fingerprint stands.
    if (now && entry != cache.end() && known && known->current) {
        entry->second.current_at = now;
        return entry->second;
    }
    const std::uint64_t fingerprint =
        known && !known->current ? known->fingerprint : variant_fingerprint(bot, variant, scene_identity);
    if (entry != cache.end() && entry->second.fingerprint == fingerprint) {
        entry->second.current_at = now;
        return entry->second;
    }
    const Object* members = variant.get_if<Object>();
    const Value* stored = members ? members->find("Motion") : nullptr;
    if (scene_identity == 0 && entry == cache.end() && stored) {
        CompiledVariant result{fingerprint, *stored, {},  nullptr, known_keys(known, variant),
                               false,       nullptr, false, now,    std::nullopt};
        result.made = ++cache.generation;
        return cache.insert_or_assign(std::move(key), std::move(result)).first->second;
    }
    if (compiled)
        ++*compiled;
    if (cache.background && cache.background->world() == world) {
        cache.background->submit(key, fingerprint, motion_part(bot), variant);
        CompiledVariant shown{fingerprint, std::nullopt, {},   nullptr,     nullptr,
                              true,        nullptr,      true, std::nullopt, std::nullopt};
        if (entry != cache.end()) {
            shown.motion = std::move(entry->second.motion);
            shown.problems = std::move(entry->second.problems);
            shown.track = std::move(entry->second.track);
            shown.place = entry->second.place;
        }
        shown.keys = known_keys(known, variant);
        shown.current_at = now;
        shown.made = ++cache.generation;
        return cache.insert_or_assign(std::move(key), std::move(shown)).first->second;
    }
    CompiledVariant& made =
        cache.insert_or_assign(std::move(key), compile_entry(fingerprint, bot, variant, world)).first->second;
    made.current_at = now;
    made.made = ++cache.generation;
    return made;
}

// The `variant`th variant of the `bot`th bot.
struct VariantAt {
    std::size_t bot = 0;
    std::size_t variant = 0;
    const Value* bot_value = nullptr;
    const Value* variant_value = nullptr;
};

// Fewer variants than this are worked out on the calling thread: handing them to other cores costs more.
constexpr std::size_t least_known_on_all_cores = 64;

// What compiled_variant would work out of each of `items` before it touches the cache, worked out on all cores: a
// big arena's fingerprints, and on opening its keys, are most of a frame otherwise. Only reads the cache.
std::vector<Known> known_variants(const CompiledMotions& cache, const std::vector<VariantAt>& items,
                                  std::uint64_t scene_identity, std::optional<std::uint64_t> revision,
                                  const UnchangedBots* unchanged = nullptr)
{
    std::vector<Known> known(items.size());
    const auto now = revision ? std::optional(std::make_pair(*revision, scene_identity)) : std::nullopt;
    const auto before = unchanged ? std::optional(std::make_pair(unchanged->since, scene_identity)) : std::nullopt;
    const auto work_out = [&](const VariantAt& item) {
        const std::size_t i = static_cast<std::size_t>(&item - items.data());
        const auto entry = cache.find(std::make_pair(id_text(*item.bot_value), id_text(*item.variant_value)));
        const bool same_bot = before && item.bot < unchanged->bots.size() && unchanged->bots[item.bot];
        if (entry != cache.end() && now
            && (entry->second.current_at == now || (same_bot && entry->second.current_at == before))) {
            known[i].current = true;
            return;
        }
        known[i].fingerprint = variant_fingerprint(*item.bot_value, *item.variant_value, scene_identity);
        if (entry == cache.end() || entry->second.fingerprint != known[i].fingerprint) {
            known[i].keys = keys_of(*item.variant_value);
            known[i].keys_read = true;
        }
    };
    if (items.size() < least_known_on_all_cores)
        std::for_each(items.begin(), items.end(), work_out);
    else
        std::for_each(std::execution::par, items.begin(), items.end(), work_out);
    return known;
}

} // namespace

CompiledVariant& compiled_variant(CompiledMotions& cache, const Value& bot, const Value& variant,
                                  std::uint64_t scene_identity, const ::arena::movement::World* world,
                                  std::size_t* compiled, std::optional<std::uint64_t> revision)
{
    return compiled_variant_known(cache, bot, variant, scene_identity, world, compiled, revision, nullptr);
}

void prime_variants(CompiledMotions& cache, const Value& arena, std::uint64_t scene_identity,
                    const ::arena::movement::World* world, std::uint64_t revision,
                    const std::vector<std::pair<std::size_t, std::size_t>>& which)
{
    std::vector<VariantAt> items;
    const auto* bots = member_or_null(arena, "Bots").get_if<Array>();
    for (const auto& [b, v] : which) {
        const auto* variants = bots && b < bots->size() ? member_or_null((*bots)[b], "Variants").get_if<Array>() : nullptr;
        if (variants && v < variants->size())
            items.push_back({b, v, &(*bots)[b], &(*variants)[v]});
    }
    const std::vector<Known> known = known_variants(cache, items, scene_identity, revision);
    const BackgroundCompiles::Batch batch(cache.background.get());
    for (std::size_t k = 0; k < items.size(); ++k) {
        const VariantAt& at = items[k];
        CompiledVariant& entry = compiled_variant_known(cache, *at.bot_value, *at.variant_value, scene_identity, world,
                                                        nullptr, revision, &known[k]);
        slot_variant(cache, at.bot, at.variant, revision, scene_identity, entry);
    }
}

CompiledVariant* slotted_variant(CompiledMotions& cache, std::size_t bot, std::size_t variant, std::uint64_t revision,
                                 std::uint64_t scene_identity)
{
    const auto now = std::make_pair(revision, scene_identity);
    if (cache.slots.at != now || bot >= cache.slots.by_bot.size() || variant >= cache.slots.by_bot[bot].size())
        return nullptr;
    CompiledVariant* entry = cache.slots.by_bot[bot][variant];
    return entry && entry->current_at == now ? entry : nullptr;
}

void slot_variant(CompiledMotions& cache, std::size_t bot, std::size_t variant, std::uint64_t revision,
                  std::uint64_t scene_identity, CompiledVariant& entry)
{
    const auto now = std::make_pair(revision, scene_identity);
    if (cache.slots.at != now) {
        cache.slots.clear();
        cache.slots.at = now;
    }
    auto& bots = cache.slots.by_bot;
    if (bot >= bots.size())
        bots.resize(bot + 1);
    if (variant >= bots[bot].size())
        bots[bot].resize(variant + 1, nullptr);
    bots[bot][variant] = &entry;
    entry.place = std::make_pair(bot, variant);
}

std::optional<std::uint64_t> slotted_bot_made(const CompiledMotions& cache, std::size_t bot, std::uint64_t revision,
                                              std::uint64_t scene_identity)
{
    const auto now = std::make_pair(revision, scene_identity);
    if (!cache.slots.whole || cache.slots.at != now || bot >= cache.slots.by_bot.size())
        return std::nullopt;
    std::uint64_t made = 0;
    for (const CompiledVariant* entry : cache.slots.by_bot[bot]) {
        if (!entry || entry->current_at != now)
            return std::nullopt;
        made = std::max(made, entry->made);
    }
    return made;
}

namespace {

// How far below the frame's thread, but not so far that a busy machine starves the compiles.
constexpr int compile_thread_lowering = 5;
// The most niceness the kernel takes.
constexpr int niceness_most = 19;

} // namespace

std::size_t default_compile_threads()
{
    const std::size_t cores = base::usable_cores();
    return std::clamp<std::size_t>(cores > 1 ? cores - 1 : 1, 1, most_compile_threads);
}

BackgroundCompiles::BackgroundCompiles(std::shared_ptr<const ::arena::movement::World> world,
                                       std::function<void()> wake, std::size_t threads)
    : world_(std::move(world)), wake_(std::move(wake))
{
    const std::size_t count = std::clamp<std::size_t>(threads, 1, most_compile_threads);
    threads_.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        threads_.emplace_back([this](std::stop_token stop) { run(stop); });
}

BackgroundCompiles::~BackgroundCompiles()
{
    // Every thread is told first, so that none waits for another's compile to end before it hears.
    for (std::jthread& thread : threads_)
        thread.request_stop();
    for (std::jthread& thread : threads_)
        thread.join();
}

void BackgroundCompiles::submit(std::pair<std::string, std::string> key, std::uint64_t fingerprint, Value bot,
                                Value variant)
{
    Job job{std::move(key), fingerprint, std::move(bot), std::move(variant)};
    if (batches_open_ > 0) {
        batched_.push_back(std::move(job));
        return;
    }
    std::deque<Job> one;
    one.push_back(std::move(job));
    hand_off(std::move(one));
}

void BackgroundCompiles::hand_off(std::deque<Job> jobs)
{
    if (jobs.empty())
        return;
    const bool several = jobs.size() > 1;
    {
        std::lock_guard lock(mutex_);
        outstanding_ += jobs.size();
        if (jobs_.empty())
            jobs_ = std::move(jobs);
        else
            std::move(jobs.begin(), jobs.end(), std::back_inserter(jobs_));
    }
    ++handoffs_;
    if (several)
        ready_.notify_all();
    else
        ready_.notify_one();
}

BackgroundCompiles::Batch::Batch(BackgroundCompiles* compiles) : compiles_(compiles)
{
    if (compiles_)
        ++compiles_->batches_open_;
}

BackgroundCompiles::Batch::~Batch()
{
    if (!compiles_ || --compiles_->batches_open_ > 0)
        return;
    compiles_->hand_off(std::exchange(compiles_->batched_, {}));
}

std::vector<BackgroundCompiles::Result> BackgroundCompiles::take()
{
    std::lock_guard lock(mutex_);
    std::vector<Result> out = std::move(done_);
    done_.clear();
    outstanding_ -= out.size();
    return out;
}

std::size_t BackgroundCompiles::outstanding() const
{
    std::lock_guard lock(mutex_);
    return outstanding_ + batched_.size();
}

bool BackgroundCompiles::wait_for_last(std::size_t most_left, std::chrono::steady_clock::duration longest)
{
    // The batch still open is the asking thread's own, which is this one: none of it is on the threads yet.
    if (!batched_.empty())
        return false;
    std::unique_lock lock(mutex_);
    const auto left = [&] { return outstanding_ - done_.size(); };
    if (left() == 0)
        return true;
    if (left() > most_left || done_.size() < 3 * left())
        return false;
    return all_done_.wait_for(lock, longest, [&] { return left() == 0; });
}

void BackgroundCompiles::run(std::stop_token stop)
{
    // The frames come first: on a machine whose cores are all busy (other programs, or these threads themselves) a
    // compile waits rather than the frame that shows the bots so far. Only this thread is lowered; a refusal leaves
    // it as it was. The lowering counts from where the thread started (its maker's niceness), so that an editor
    // started under `nice` keeps its compiles below its frames; a fixed niceness could raise them above.
    const auto self = static_cast<id_t>(gettid());
    errno = 0;
    const int own = getpriority(PRIO_PROCESS, self);
    if (errno == 0)
        (void)setpriority(PRIO_PROCESS, self, std::min(own + compile_thread_lowering, niceness_most));
    std::unique_lock lock(mutex_);
    // Told to stop, the wait still says yes while jobs are queued: the queue is left as it is, else a big arena's
    // compiles would all be made, on every core, after the window went.
    while (ready_.wait(lock, stop, [&] { return !jobs_.empty(); }) && !stop.stop_requested()) {
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        lock.unlock();
        CompiledVariant entry = compile_entry(job.fingerprint, job.bot, job.variant, world_.get());
        std::optional<Value> written = entry.motion;
        lock.lock();
        const bool first = done_.empty();
        done_.push_back({std::move(job.key), std::move(entry), std::move(written)});
        if (done_.size() == outstanding_)
            all_done_.notify_all();
        if (first && wake_) {
            lock.unlock();
            wake_();
            lock.lock();
        }
    }
}

void compile_in_background(CompiledMotions& cache, std::shared_ptr<const ::arena::movement::World> world,
                           std::function<void()> wake)
{
    if (cache.background && cache.background->world() == world.get())
        return;
    cache.background = std::make_shared<BackgroundCompiles>(std::move(world), std::move(wake));
    // What the old thread owed will not come: those entries are compiled again when next read.
    for (auto& [key, entry] : cache)
        if (entry.pending) {
            entry.fingerprint = 0;
            entry.current_at.reset();
            entry.made = ++cache.generation;
        }
}

std::size_t take_compiled(CompiledMotions& cache, Value& arena, std::size_t* written,
                          std::vector<std::size_t>* written_bots)
{
    if (!cache.background)
        return 0;
    std::vector<BackgroundCompiles::Result> results = cache.background->take();
    if (results.empty())
        return 0;
    std::size_t taken = 0;
    // A batch is a few of thousands of variants: each is looked for where its entry was last read, and only one
    // that has moved since has all the arena's variants listed by their Ids.
    // Each variant found with the index of its bot.
    using Found = std::pair<Value*, std::size_t>;
    std::optional<std::map<std::pair<std::string, std::string>, Found>> variants;
    const auto variant_of = [&](const std::pair<std::string, std::string>& key,
                                std::optional<std::pair<std::size_t, std::size_t>> place) -> Found {
        if (place) {
            Array* bots = array_at_path_mut(arena, "Bots");
            Value* bot = bots && place->first < bots->size() ? &(*bots)[place->first] : nullptr;
            Array* list = bot ? array_at_path_mut(*bot, "Variants") : nullptr;
            Value* variant = list && place->second < list->size() ? &(*list)[place->second] : nullptr;
            if (variant && variant->is<Object>() && id_text(*bot) == key.first && id_text(*variant) == key.second)
                return {variant, place->first};
        }
        if (!variants) {
            variants.emplace();
            if (Array* bots = array_at_path_mut(arena, "Bots"))
                for (std::size_t b = 0; b < bots->size(); ++b)
                    if (Array* list = array_at_path_mut((*bots)[b], "Variants"))
                        for (Value& variant : *list)
                            if (variant.is<Object>())
                                variants->emplace(std::make_pair(id_text((*bots)[b]), id_text(variant)),
                                                  Found {&variant, b});
        }
        const auto found = variants->find(key);
        return found == variants->end() ? Found {nullptr, 0} : found->second;
    };
    for (auto& result : results) {
        auto entry = cache.find(result.key);
        if (entry == cache.end() || !entry->second.pending || entry->second.fingerprint != result.entry.fingerprint)
            continue;
        const auto place = entry->second.place;
        entry->second = std::move(result.entry);
        entry->second.place = place;
        ++taken;
        entry->second.made = ++cache.generation;
        if (!entry->second.motion)
            continue;
        const auto [found, bot] = variant_of(result.key, place);
        if (!found)
            continue;
        const Value* stored = found->get_if<Object>()->find("Motion");
        if (!stored || !(*stored == *entry->second.motion)) {
            set_field_in_order(*found, "Motion", result.written ? std::move(*result.written) : *entry->second.motion,
                               variant_members());
            if (written)
                ++*written;
            if (written_bots)
                written_bots->push_back(bot);
        }
    }
    return taken;
}

std::uint64_t held_generation(const CompiledMotions& cache, GenerationHold& hold, double now_seconds,
                              std::uint64_t frame)
{
    const bool out = cache.background && cache.background->outstanding() > 0;
    const bool soon = now_seconds - hold.at_seconds < generation_hold_seconds || frame <= hold.frame + 1;
    if (hold.generation && *hold.generation != cache.generation && out && soon)
        return *hold.generation;
    // With nothing out the picture is current until the next compiles go out: their first batch counts from then,
    // not from when the picture last moved (an opening after a still while would show it at once, and then
    // another).
    if (hold.generation != cache.generation || !out) {
        hold.generation = cache.generation;
        hold.at_seconds = now_seconds;
        hold.frame = frame;
    }
    return cache.generation;
}

const std::shared_ptr<const sim::timeline::Recording>& variant_track(CompiledVariant& entry, const Value& bot,
                                                                     const Value& variant,
                                                                     const ::arena::movement::World* world)
{
    if (!entry.track_made) {
        entry.track_made = true;
        auto track = entry.compiled ? sim::compile::variant_track_of(*entry.compiled, bot, variant, world)
                                    : sim::compile::compile_variant_track(bot, variant, entry.keys.get(), world, false, 0);
        if (track)
            entry.track = std::make_shared<const sim::timeline::Recording>(std::move(*track));
    }
    return entry.track;
}

namespace {

// Whether the entries in the slots of bot `bot` under `before` (the slots then held every variant of every bot) are
// each in its place and found current there: a bot known to be bit for bit what it was then keeps them as they are,
// with nothing looked up by its Ids, hashed or written back (what its variants stored then was what their entries
// held, or their compiles were still out).
bool carried_entries(const CompiledMotions& cache, std::size_t bot,
                     const std::pair<std::uint64_t, std::uint64_t>& before)
{
    if (bot >= cache.slots.by_bot.size())
        return true;
    const std::vector<CompiledVariant*>& slotted = cache.slots.by_bot[bot];
    for (std::size_t v = 0; v < slotted.size(); ++v) {
        const CompiledVariant* entry = slotted[v];
        if (!entry || entry->current_at != before || entry->place != std::make_pair(bot, v))
            return false;
    }
    return true;
}

} // namespace

std::size_t rebuild_motions(CompiledMotions& cache, Value& arena, std::uint64_t scene_identity,
                            const ::arena::movement::World* world, std::size_t* written,
                            std::optional<std::uint64_t> revision, const UnchangedBots* unchanged,
                            std::vector<std::size_t>* written_bots)
{
    struct WriteBack {
        std::size_t bot = 0;
        std::size_t variant = 0;
        Value motion;
    };
    std::vector<WriteBack> writes;
    std::size_t compiled_count = 0;
    const auto* bots = member_or_null(arena, "Bots").get_if<Array>();
    const std::size_t bot_count = bots ? bots->size() : 0;
    // The variants worked, listed bot by bot from the arena.
    std::vector<VariantAt> items;
    const auto list_bot = [&](std::size_t b) {
        ++cache.bots_listed;
        const auto* variants = member_or_null((*bots)[b], "Variants").get_if<Array>();
        for (std::size_t v = 0; variants && v < variants->size(); ++v)
            items.push_back({b, v, &(*bots)[b], &(*variants)[v]});
    };
    if (revision) {
        const auto now = std::make_pair(*revision, scene_identity);
        const auto before = unchanged ? std::optional(std::make_pair(unchanged->since, scene_identity)) : std::nullopt;
        // Under a revision, the bots known unchanged keep their entries in their slots, where the last rebuild left
        // them; only the others are listed and worked. The slots are taken over in place to the new revision.
        const bool carry = before && cache.slots.whole && cache.slots.at == before;
        if (!carry && cache.slots.at != now)
            cache.slots.clear();
        cache.slots.whole = false;
        cache.slots.at = now;
        cache.slots.by_bot.resize(bot_count);
        for (std::size_t b = 0; b < bot_count; ++b) {
            if (carry && b < unchanged->bots.size() && unchanged->bots[b] && carried_entries(cache, b, *before)) {
                for (CompiledVariant* entry : cache.slots.by_bot[b])
                    entry->current_at = now;
                continue;
            }
            cache.slots.by_bot[b].clear();
            list_bot(b);
        }
    } else {
        for (std::size_t b = 0; b < bot_count; ++b)
            list_bot(b);
    }
    const std::vector<Known> known = known_variants(cache, items, scene_identity, revision, unchanged);
    cache.fingerprinted += static_cast<std::uint64_t>(
        std::count_if(known.begin(), known.end(), [](const Known& item) { return !item.current; }));
    // Without a revision the entries still wanted are told by their Ids; under one, by being current there.
    std::set<std::pair<std::string, std::string>> seen;
    const BackgroundCompiles::Batch batch(cache.background.get());
    for (std::size_t k = 0; k < items.size(); ++k) {
        const auto [b, v, bot_value, variant_value] = items[k];
        const Value& bot = *bot_value;
        const Value& variant = *variant_value;
        if (!revision)
            seen.insert(std::make_pair(id_text(bot), id_text(variant)));
        CompiledVariant& entry =
            compiled_variant_known(cache, bot, variant, scene_identity, world, &compiled_count, revision, &known[k]);
        if (revision)
            slot_variant(cache, b, v, *revision, scene_identity, entry);
        else
            entry.place = std::make_pair(b, v);
        const Object* members = variant.get_if<Object>();
        const Value* stored = members ? members->find("Motion") : nullptr;
        if (entry.motion && !entry.pending && (!stored || !(*stored == *entry.motion)))
            writes.push_back({b, v, *entry.motion});
    }
    if (revision) {
        // Every variant's entry is current under the revision now and in its slot; the slots hold only those, so
        // they stay.
        cache.slots.whole = true;
        const auto now = std::make_pair(*revision, scene_identity);
        if (std::erase_if(cache, [&](const auto& item) { return item.second.current_at != now; }) > 0)
            ++cache.generation;
    } else if (std::erase_if(cache, [&](const auto& item) { return !seen.contains(item.first); }) > 0) {
        ++cache.generation;
        cache.slots.clear();
    }
    for (auto& write : writes) {
        Array* bot_list = array_at_path_mut(arena, "Bots");
        if (!bot_list || write.bot >= bot_list->size())
            continue;
        Array* variants = array_at_path_mut((*bot_list)[write.bot], "Variants");
        if (!variants || write.variant >= variants->size() || !(*variants)[write.variant].is<Object>())
            continue;
        set_field_in_order((*variants)[write.variant], "Motion", std::move(write.motion), variant_members());
        if (written)
            ++*written;
        if (written_bots)
            written_bots->push_back(write.bot);
    }
    return compiled_count;
}

namespace {

const history::SnapshotPiece* bots_piece(const history::Snapshot& snapshot)
{
    for (const history::SnapshotPiece& piece : snapshot.pieces)
        if (piece.path == "Bots")
            return &piece;
    return nullptr;
}

} // namespace

void note_recorded_bots(DerivedMotions& state, std::uint64_t revision, const history::Snapshot* recorded)
{
    if (!recorded || state.revision != revision)
        return;
    // Compared item by item, which costs next to nothing beside the copy it saves.
    if (const history::SnapshotPiece* bots = bots_piece(*recorded); bots && state.bots_at != bots->items)
        state.bots_at = bots->items;
}

std::optional<UnchangedBots> unchanged_bots(const DerivedMotions& state, const history::Snapshot* recorded,
                                            std::uint64_t scene_identity)
{
    if (!recorded || !state.revision || state.scene_identity != scene_identity || state.bots_at.empty())
        return std::nullopt;
    const history::SnapshotPiece* bots = bots_piece(*recorded);
    if (!bots)
        return std::nullopt;
    UnchangedBots out{*state.revision, std::vector<bool>(bots->items.size(), false)};
    for (std::size_t b = 0; b < bots->items.size() && b < state.bots_at.size(); ++b) {
        const history::SnapshotItem& now = *bots->items[b];
        const history::SnapshotItem& then = *state.bots_at[b];
        out.bots[b] = &now == &then || (now.light == then.light && now.recording == then.recording);
    }
    return out;
}

const history::Snapshot* standing_snapshot(const OpenDocument& document, std::optional<history::Snapshot>& made)
{
    if (const history::Snapshot* recorded = recorded_document(document))
        return recorded;
    if (!document.history.current)
        return nullptr;
    if (!made)
        made = history::snapshot(document.arena, &*document.history.current, written_since_recording(document))
                   .snapshot;
    return &*made;
}

std::optional<MotionsRebuilt> rebuild_document_motions(DerivedMotions& state, CompiledMotions& cache,
                                                       OpenDocument& document, std::uint64_t compile_key,
                                                       const ::arena::movement::World* world,
                                                       std::uint64_t scene_identity, bool interacting,
                                                       double now_seconds)
{
    // Bots written to since the last rebuild (its own write-back, compiles taken) are taken as they stand once the
    // writes are recorded; a frame with nothing to rebuild compares nothing more.
    note_recorded_bots(state, document.revision, recorded_document(document));
    if (!rebuild_due(state, document.revision, interacting, now_seconds, scene_identity))
        return std::nullopt;
    std::optional<history::Snapshot> made;
    const history::Snapshot* standing = state.bots_at.empty() ? nullptr : standing_snapshot(document, made);
    const std::optional<UnchangedBots> unchanged = unchanged_bots(state, standing, scene_identity);
    MotionsRebuilt work;
    const std::uint64_t hashed_before = cache.fingerprinted;
    const std::uint64_t listed_before = cache.bots_listed;
    std::vector<std::size_t> written_bots;
    work.compiled = rebuild_motions(cache, document.arena, compile_key, world, &work.written, document.revision,
                                    unchanged ? &*unchanged : nullptr, &written_bots);
    work.fingerprinted = cache.fingerprinted - hashed_before;
    work.bots_listed = cache.bots_listed - listed_before;
    state.revision = document.revision;
    state.scene_identity = scene_identity;
    state.at_seconds = now_seconds;
    // The bots as they stood before the motions were written back: a bot written to differs from them (and is
    // hashed at the next rebuild) until the writes are recorded and its bots taken again (above).
    state.bots_at.clear();
    note_recorded_bots(state, document.revision, standing_snapshot(document, made));
    // The motions written are no edit; the snapshot saves are made from takes them at the next commit.
    if (work.written > 0)
        note_unrecorded_writes(document, written_bots);
    return work;
}

bool rebuild_due(const DerivedMotions& state, std::uint64_t revision, bool interacting, double now_seconds,
                 std::uint64_t scene_identity)
{
    if (state.revision == revision && state.scene_identity == scene_identity)
        return false;
    return !interacting || !state.at_seconds || now_seconds - *state.at_seconds > 0.25;
}

std::size_t compiles_pending(const CompiledMotions& cache, std::optional<std::pair<std::uint64_t, std::uint64_t>> at)
{
    std::size_t pending = 0;
    for (const auto& [key, entry] : cache)
        pending += entry.pending && (!at || entry.current_at == at) ? 1 : 0;
    return pending;
}

std::shared_ptr<const std::vector<VariantProblem>> compile_problems(const CompiledMotions& cache)
{
    if (cache.problems_listed && cache.problems_listed->generation == cache.generation)
        return cache.problems_listed->list;
    auto out = std::make_shared<std::vector<VariantProblem>>();
    for (const auto& [key, entry] : cache)
        for (const CompileProblem& problem : entry.problems)
            out->push_back({key.first, key.second, problem});
    cache.problems_put_in_lists += out->size();
    cache.problems_listed = CompiledMotions::ListedProblems{cache.generation, std::move(out)};
    return cache.problems_listed->list;
}

} // namespace editor::arena
