#pragma once
// A player's samples, one per tick the player was seen: the record the consumers read, and the container that holds
// a whole match of them in little memory.
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <array>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

namespace cs2_demo {

struct Vec3 {
    float x = 0;
    float y = 0;
    float z = 0;
    bool operator==(const Vec3&) const = default;
};

struct PlayerSample {
    std::uint32_t tick = 0;
    Vec3 position;
    float yaw = 0; // degrees, in [-180, 180)
    float pitch = 0; // degrees, in [-89, 89]
    float duck_amount = 0; // 0 to 1
    std::uint16_t weapon = 0; // index into Demo::weapons; 0 is no weapon
    std::uint8_t health = 0;
    // The team and the flags share a byte, as they do in PlayerSamples' runs.
    std::uint8_t team : 4 = 0; // 2 or 3
    bool airborne : 1 = false;
    bool walking : 1 = false;
    bool alive : 1 = false;
    bool scoped : 1 = false;
    bool operator==(const PlayerSample&) const = default;
};

// Rooms of megabytes, taken and given back through one place. While a `KeepPoseRooms` lives (a batch of reads), a
// room given back is kept, with the pages its poses wrote, for the next column that fits in it: a read's columns are
// some 2 MiB of fresh memory a player, and fresh memory comes zeroed from the system, one huge page at a time, at a
// cost that grows with the reads at once (eight reads side by side zeroed their pages several times slower than one
// alone). Rooms are kept up to `most_kept_pose_rooms` and the memory they hold (their resident pages, as the system
// tells them when each comes back) up to the keeper's bound; the last keeper gone, they go back to the system. A
// room's size is where it was made, whatever a later column asked of it.
inline constexpr std::size_t most_kept_pose_rooms = 160;
inline constexpr std::size_t most_kept_pose_room_memory = std::size_t{256} << 20;
namespace pose_rooms {
// A block of at least `bytes`, aligned to a huge page: a kept room where one fits (the smallest), else a new one.
void* take(std::size_t bytes);
// Gives back a block `take` handed out for `bytes`: kept while a keeper lives and the bounds allow, else freed.
void give(void* block, std::size_t bytes) noexcept;
// The rooms kept now and the memory their pages hold, for a look at what a batch holds.
std::size_t kept_count();
std::size_t kept_memory();
// Gives every room kept now back to the system, the keepers staying: for memory a batch needs more.
void give_back_kept();
} // namespace pose_rooms
class KeepPoseRooms {
public:
    // The memory the rooms kept may hold: the first keeper's bound holds until the last one is gone.
    explicit KeepPoseRooms(std::size_t most_memory = most_kept_pose_room_memory);
    ~KeepPoseRooms();
    KeepPoseRooms(const KeepPoseRooms&) = delete;
    KeepPoseRooms& operator=(const KeepPoseRooms&) = delete;
};

// The storage of the pose column: its room is made without zeros, as a vector of bytes would write them, for it is
// written before it is read; pages of the room not yet written take no memory. A room of megabytes starts `lead`
// bytes before a huge page's boundary: its writer learns from the first poses how many bytes a pose takes, and only
// then asks for the huge pages its poses will surely fill, which begin whole at that boundary.
template <typename T> struct PoseAllocator {
    using value_type = T;
    static constexpr std::size_t huge_page = std::size_t(2) << 20;
    static constexpr std::size_t lead = std::size_t(128) << 10;
    static_assert(lead % alignof(std::max_align_t) == 0 && lead < huge_page);
    template <typename U> struct rebind {
        using other = PoseAllocator<U>;
    };
    PoseAllocator() = default;
    template <typename U> PoseAllocator(const PoseAllocator<U>&) noexcept {}

    T* allocate(std::size_t n)
    {
        if (n > max_size())
            throw std::bad_array_new_length();
        const std::size_t bytes = n * sizeof(T);
        if (bytes < huge_page)
            return static_cast<T*>(::operator new(bytes));
        // The huge page before the room's is left unwritten but for its last `lead` bytes: it takes no memory.
        auto* block = static_cast<std::byte*>(pose_rooms::take(bytes + huge_page));
        return reinterpret_cast<T*>(block + (huge_page - lead));
    }
    void deallocate(T* p, std::size_t n) noexcept
    {
        // Unsized: not every compiler declares the sized forms by default.
        if (n * sizeof(T) < huge_page)
            return ::operator delete(p);
        pose_rooms::give(reinterpret_cast<std::byte*>(p) - (huge_page - lead), n * sizeof(T) + huge_page);
    }
    static constexpr std::size_t max_size() noexcept { return (std::size_t(-1) / 2 - huge_page) / sizeof(T); }
    template <typename U> void construct(U* p) noexcept { ::new (static_cast<void*>(p)) U; }
    template <typename U, typename... Args> void construct(U* p, Args&&... args)
    {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
    template <typename U> bool operator==(const PoseAllocator<U>&) const noexcept { return true; }
};

// A player's samples, rising by tick, handed out as PlayerSample values. A long match holds every player's sample of
// every tick, millions of them, and most of a sample changes seldom: the pose (position and look) is kept for every
// sample, and the rest once for each run of samples on consecutive ticks that share it, 16 bytes. A player who stands,
// walks or runs with one weapon keeps a run for seconds; a run that ends at every sample (the duck amount changing each
// tick while crouching, say) costs 16 bytes a sample more. A pose is kept as how it went on from the poses before: each
// of its five floats' bits, taken as a number, as the step from the last pose's to its own, less the step the last pose
// took (folded so that a small change either way is a small number), without the high bytes that are zero, behind two
// bytes that say how many bytes each took. A player who moves or turns at a pace that changes a little from tick to
// tick takes a byte or two a float, and a pose some 8 to 10 bytes where it took 20; one who stands still takes 2. Kept
// as the bits that changed since the last pose (an exclusive or), a pose took some 12 to 14: the memory a long match's
// poses take is most of its read's, and fresh memory costs more than the arithmetic. Every block of `pose_block` poses
// starts from zeros with no step before its first pose, so that a pose is found from its block's start. Sequential
// walks take a constant time a step; a look-up by position bisects the runs and reads the poses of its block up to its
// own. The ticks rise in a demo read whole, but not always in a damaged one, where a byte changed makes a tick jump
// ahead: the samples are looked up by tick with the standard bisections over them, as over the plain records, so that
// their readers find in such a demo what they found there before.
class PlayerSamples {
public:
    struct Pose {
        Vec3 position;
        float yaw = 0;
        float pitch = 0;
        bool operator==(const Pose&) const = default;
    };
    // Samples from `first` on, up to the next run's first, on ticks from `tick` on, one apart.
    struct Run {
        std::uint32_t first = 0;
        std::uint32_t tick = 0;
        float duck_amount = 0;
        std::uint16_t weapon = 0;
        std::uint8_t health = 0;
        std::uint8_t team_flags = 0; // the team in the low four bits, then airborne, walking, alive, scoped
    };
    static_assert(sizeof(Pose) == 20);
    static_assert(sizeof(Run) == 16);
    // run_key's word is the last eight bytes of a run, field by field.
    static_assert(offsetof(Run, duck_amount) == 8 && offsetof(Run, weapon) == 12 && offsetof(Run, health) == 14
        && offsetof(Run, team_flags) == 15);

private:
    // The coding of a pose: the five floats' bits, each as the change of its step (its bits less the last pose's,
    // as 32-bit numbers that wrap), from the last pose's step, folded (0, -1, 1, -2 to 0, 1, 2, 3), in its low bytes
    // only, the zero high bytes left out; before them, three bits a float say how many bytes it took (0 to 4). A
    // block starts from zeros, and its first pose leaves a step of zero for the second.
    using Words = std::array<std::uint32_t, 5>;
    static_assert(sizeof(Words) == sizeof(Pose));
    static_assert(std::endian::native == std::endian::little, "the column keeps a float's low bytes first");
    static constexpr std::size_t pose_block = 64;
    static constexpr std::size_t most_pose_bytes = 2 + sizeof(Pose);
    // Each float is written and read as a whole word, whatever bytes it took: the column's room runs this far past
    // its last pose.
    static constexpr std::size_t column_slack = 4;
    // Where a reader of poses stands: the pose at `index` read, and the next starting at `at`.
    struct PoseCursor {
        std::size_t index = std::size_t(-1); // none read
        std::size_t at = 0;
        Words words {};
        Words steps {};
    };

public:

    class const_iterator {
    public:
        // Its * makes a PlayerSample rather than referring to one, as vector<bool>'s makes a bool: the algorithms
        // that step and bisect (lower_bound, distance, prev) take it for the random-access iterator it is.
        using iterator_concept = std::random_access_iterator_tag;
        using iterator_category = std::random_access_iterator_tag;
        using value_type = PlayerSample;
        using difference_type = std::ptrdiff_t;
        using reference = PlayerSample;
        struct pointer {
            PlayerSample sample;
            const PlayerSample* operator->() const { return &sample; }
        };

        const_iterator() = default;

        // Inline with the pose's reading: a walk over a match's samples makes one at every step.
        [[gnu::always_inline]] PlayerSample operator*() const
        {
            return samples_->make(index_, samples_->pose_at(index_, pose_), run_);
        }
        pointer operator->() const { return { **this }; }
        PlayerSample operator[](difference_type n) const { return *(*this + n); }

        const_iterator& operator++()
        {
            ++index_;
            if (run_ + 1 < samples_->runs_.size() && samples_->runs_[run_ + 1].first == index_)
                ++run_;
            return *this;
        }
        const_iterator operator++(int)
        {
            auto was = *this;
            ++*this;
            return was;
        }
        const_iterator& operator--()
        {
            if (run_ > 0 && samples_->runs_[run_].first == index_)
                --run_;
            --index_;
            return *this;
        }
        const_iterator operator--(int)
        {
            auto was = *this;
            --*this;
            return was;
        }
        const_iterator& operator+=(difference_type n)
        {
            index_ += static_cast<std::size_t>(n);
            run_ = samples_->run_near(index_, run_);
            return *this;
        }
        const_iterator& operator-=(difference_type n) { return *this += -n; }
        friend const_iterator operator+(const_iterator it, difference_type n) { return it += n; }
        friend const_iterator operator+(difference_type n, const_iterator it) { return it += n; }
        friend const_iterator operator-(const_iterator it, difference_type n) { return it -= n; }
        friend difference_type operator-(const const_iterator& a, const const_iterator& b)
        {
            return static_cast<difference_type>(a.index_) - static_cast<difference_type>(b.index_);
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.index_ == b.index_; }
        friend auto operator<=>(const const_iterator& a, const const_iterator& b) { return a.index_ <=> b.index_; }

    private:
        friend class PlayerSamples;
        const_iterator(const PlayerSamples* samples, std::size_t index, std::size_t run)
            : samples_(samples)
            , index_(index)
            , run_(run)
        {
        }
        const PlayerSamples* samples_ = nullptr;
        std::size_t index_ = 0;
        std::size_t run_ = 0; // the run the sample lies in; the last run at the end
        // The last pose this iterator read: a walk reads the next from it, one step a sample.
        mutable PoseCursor pose_;
    };
    using iterator = const_iterator;
    using value_type = PlayerSample;
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;

    // Provided, not defaulted: the poses waiting are written before they are read, and a value made with () or {}
    // would zero them.
    PlayerSamples() {}
    // A copy takes the bytes of the poses and room for the rest of their last block, not the room beyond it.
    PlayerSamples(const PlayerSamples& other)
        : column_(other.column_.empty() ? 0 : other.used_ + block_room)
        , blocks_(other.blocks_)
        , runs_(other.runs_)
        , count_(other.count_)
        , used_(other.used_)
        , next_tick_(other.next_tick_)
        , last_key_(other.last_key_)
    {
        if (!column_.empty())
            std::memcpy(column_.data(), other.column_.data(), used_);
        std::memcpy(pending_, other.pending_, pending_count() * sizeof(Pose));
    }
    // A column moved from is left empty, as a vector is: its counts moved with its bytes, and a pose pushed on counts
    // kept would be written at their offset into no room.
    PlayerSamples(PlayerSamples&& other) noexcept
        : column_(std::move(other.column_))
        , blocks_(std::move(other.blocks_))
        , runs_(std::move(other.runs_))
        , count_(other.count_)
        , used_(other.used_)
        , next_tick_(other.next_tick_)
        , last_key_(other.last_key_)
    {
        std::memcpy(pending_, other.pending_, pending_count() * sizeof(Pose));
        other.clear();
    }
    PlayerSamples& operator=(const PlayerSamples& other)
    {
        if (this != &other)
            *this = PlayerSamples(other);
        return *this;
    }
    PlayerSamples& operator=(PlayerSamples&& other) noexcept
    {
        if (this != &other) {
            column_ = std::move(other.column_);
            blocks_ = std::move(other.blocks_);
            runs_ = std::move(other.runs_);
            count_ = other.count_;
            used_ = other.used_;
            next_tick_ = other.next_tick_;
            last_key_ = other.last_key_;
            std::memcpy(pending_, other.pending_, pending_count() * sizeof(Pose));
            other.clear();
        }
        return *this;
    }
    PlayerSamples(std::initializer_list<PlayerSample> samples) { append(samples); }
    explicit PlayerSamples(const std::vector<PlayerSample>& samples) { append(samples); }

    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    PlayerSample operator[](std::size_t index) const
    {
        PoseCursor cursor;
        return make(index, pose_at(index, cursor), run_of(index));
    }
    PlayerSample front() const { return (*this)[0]; }
    PlayerSample back() const { return make(count_ - 1, pending_[(count_ - 1) % pose_block], runs_.size() - 1); }
    const_iterator begin() const { return { this, 0, 0 }; }
    const_iterator end() const { return { this, count_, runs_.empty() ? 0 : runs_.size() - 1 }; }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }

    // Where `while (it != end() && it->tick <= tick) ++it` stops, whatever the ticks, found a run at a time: within
    // a run the ticks are one apart. Inline: asked for at every step of a conversion's tracks.
    const_iterator skip_through(std::uint32_t tick, const_iterator it) const
    {
        while (it.index_ < count_) {
            const Run& run = runs_[it.run_];
            const std::uint32_t at = run.tick + static_cast<std::uint32_t>(it.index_ - run.first);
            if (at > tick)
                break;
            const std::size_t next = it.run_ + 1 < runs_.size() ? runs_[it.run_ + 1].first : count_;
            const std::uint64_t stop = std::uint64_t(it.index_) + (tick - at) + 1;
            if (stop < next) {
                it.index_ = static_cast<std::size_t>(stop);
                break;
            }
            it.index_ = next;
            if (it.run_ + 1 < runs_.size())
                ++it.run_;
        }
        return it;
    }

    // Inline: called for every sample of a read.
    void push_back(const PlayerSample& sample)
    {
        push_back(sample.tick, { sample.position, sample.yaw, sample.pitch },
            run_key(sample.duck_amount, sample.weapon, sample.health, team_flags(sample)));
    }
    // The same from a sample's parts, held in registers by a writer that works them out one by one: a record put
    // together field by field and read back at once would wait for its stores. `flags` as a run keeps them:
    // the team in the low four bits, then airborne, walking, alive, scoped.
    [[gnu::always_inline]] void push_back(std::uint32_t tick, const Pose& pose, float duck_amount,
        std::uint16_t weapon, std::uint8_t health, std::uint8_t flags)
    {
        push_back(tick, pose, run_key(duck_amount, weapon, health, flags));
    }
    // The same with the slow values as run_key puts them together: a writer that keeps them so, as they change far
    // less often than the samples come, compares them with the last run's in one step.
    [[gnu::always_inline]] void push_back(std::uint32_t tick, const Pose& pose, std::uint64_t key)
    {
        // The next sample goes on the last run when its tick follows the run's last and its slow values are the same
        // bits (a duck amount of -0 is not that of 0, so that each sample reads back as it was written).
        if (tick != next_tick_ || key != last_key_)
            start_run(tick, key);
        push_pose(pose);
        ++next_tick_;
    }
    static constexpr std::uint8_t team_flags(std::uint8_t team, bool airborne, bool walking, bool alive, bool scoped)
    {
        return static_cast<std::uint8_t>((team & 15) | airborne << 4 | walking << 5 | alive << 6 | scoped << 7);
    }
    // A run's slow values in one word, as the run keeps them after its first sample and tick: the duck amount's
    // bits, then the weapon, the health and the flags.
    static std::uint64_t run_key(float duck_amount, std::uint16_t weapon, std::uint8_t health, std::uint8_t flags)
    {
        return std::uint64_t(std::bit_cast<std::uint32_t>(duck_amount)) | std::uint64_t(weapon) << 32
            | std::uint64_t(health) << 48 | std::uint64_t(flags) << 56;
    }
    // Room for `samples` poses at their longest, in whole blocks; the runs grow as they need. Room not yet written
    // takes no memory.
    void reserve(std::size_t samples);
    // The poses the room made holds at their longest.
    std::size_t capacity() const
    {
        return column_.size() < column_slack ? 0 : (column_.size() - column_slack) / most_pose_bytes;
    }
    void clear()
    {
        column_.clear();
        blocks_.clear();
        runs_.clear();
        count_ = 0;
        used_ = 0;
        next_tick_ = no_tick;
        last_key_ = 0;
    }

    std::size_t run_count() const { return runs_.size(); }
    // The samples whose flags, as team_flags puts them, are `flags` in the bits of `mask`: counted a run at a time.
    std::size_t count_flagged(std::uint8_t mask, std::uint8_t flags) const;
    // The bytes the poses take in the column, its blocks' starts included.
    std::size_t pose_column_bytes() const { return pose_bytes_written() + blocks_.size() * sizeof(std::uint32_t); }
    // The pose column's room and the bytes of it the poses fill: the last block's poses, which wait to be coded until
    // the next block starts, are coded into it first.
    void* pose_room();
    std::size_t pose_room_bytes() const { return column_.size(); }
    // The bytes the poses take coded, the last block's included: it codes them aside, a block's work.
    std::size_t pose_bytes_written() const;
    // The bytes of the blocks coded so far, all but the last: for a writer that asks for the pages ahead of its
    // poses, at every pose.
    std::size_t pose_bytes_coded() const { return used_; }

    // Sample by sample, as the records compare.
    bool operator==(const PlayerSamples& other) const { return std::equal(begin(), end(), other.begin(), other.end()); }

private:
    template <typename Samples> void append(const Samples& samples)
    {
        reserve(size() + samples.size());
        for (const auto& s : samples)
            push_back(s);
    }
    static std::uint8_t team_flags(const PlayerSample& sample)
    {
        return team_flags(sample.team, sample.airborne, sample.walking, sample.alive, sample.scoped);
    }
    // A run from the next sample on, of the slow values in `key`. Throws std::length_error past the samples a run's
    // first can count.
    void start_run(std::uint32_t tick, std::uint64_t key);
    std::size_t run_of(std::size_t index) const;
    // The run of the sample at `index`, looked for first in `near`, where an iterator that moved was.
    std::size_t run_near(std::size_t index, std::size_t near) const
    {
        if (near < runs_.size() && runs_[near].first <= index
            && (near + 1 == runs_.size() || index < runs_[near + 1].first))
            return near;
        return run_of(index);
    }
    // The bytes the room for `samples` poses takes.
    static constexpr std::size_t room_bytes(std::size_t samples) { return samples * most_pose_bytes + column_slack; }
    // The room is looked at once a block, when it starts: it then holds the whole block at its longest.
    static constexpr std::size_t block_room = pose_block * most_pose_bytes + column_slack;
    // The pose waits with the rest of its block, as it came: the block is coded when the next one starts, in one
    // pass whose steps stand in registers. Coded as it came, each pose's stores waited on the reads of the sample.
    [[gnu::always_inline]] void push_pose(const Pose& pose)
    {
        const std::size_t in_block = count_ % pose_block;
        if (in_block == 0) [[unlikely]]
            start_block();
        pending_[in_block] = pose;
        ++count_;
    }
    // The poses waiting: those of the last block.
    std::size_t pending_count() const { return count_ == 0 ? 0 : (count_ - 1) % pose_block + 1; }
    // Codes `n` poses, a block's first on, from `out` on, and returns the bytes they took.
    static std::size_t code_block(const Pose* poses, std::size_t n, std::uint8_t* out);
    // A change folded so that a small one either way has zero high bytes: 0, -1, 1, -2 become 0, 1, 2, 3.
    static std::uint32_t fold(std::uint32_t change)
    {
        return (change << 1) ^ static_cast<std::uint32_t>(static_cast<std::int32_t>(change) >> 31);
    }
    static std::uint32_t unfold(std::uint32_t folded) { return (folded >> 1) ^ (0u - (folded & 1)); }
    // The bytes of a change without its zero high bytes, 0 to 4, without a branch: the highest set bit of twice the
    // change and one is the change's bit width (0 for none).
    static unsigned change_bytes(std::uint32_t change)
    {
        const auto width = static_cast<unsigned>(__builtin_clzll(std::uint64_t(change) * 2 + 1) ^ 63);
        return bytes_of_width[width];
    }
    // A width's bytes, (width + 7) / 8, looked up: one step where the arithmetic takes two.
    static constexpr std::uint8_t bytes_of_width[33] = { 0, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3,
        3, 3, 3, 3, 4, 4, 4, 4, 4, 4, 4, 4 };
    // Starts the block of the next pose: the last block coded, and the new one's offset kept.
    void start_block();
    void grow_column();
    // The next pose after the cursor's into it.
    [[gnu::always_inline]] void read_next(PoseCursor& cursor) const
    {
        static constexpr std::uint32_t masks[8] = { 0, 0xFF, 0xFFFF, 0xFFFFFF, 0xFFFFFFFF, 0, 0, 0 };
        const std::uint8_t* head = column_.data() + cursor.at;
        std::uint16_t lengths = 0;
        std::memcpy(&lengths, head, 2);
        const std::uint8_t* in = head + 2;
        ++cursor.index;
        const std::uint32_t keep = cursor.index % pose_block == 0 ? 0 : ~0u;
#pragma GCC unroll 5
        for (std::size_t i = 0; i < cursor.words.size(); ++i) {
            const unsigned bytes = (lengths >> (3 * i)) & 7;
            std::uint32_t change = 0;
            std::memcpy(&change, in, 4);
            const std::uint32_t step = cursor.steps[i] + unfold(change & masks[bytes]);
            cursor.words[i] += step;
            cursor.steps[i] = step & keep;
            in += bytes;
        }
        cursor.at = static_cast<std::size_t>(in - column_.data());
    }
    // The pose at `index`: as it waits, in the last block; else read on from where `cursor` stands when it stands
    // before it in the same block, or from the block's start, and the cursor then stands at `index`.
    [[gnu::always_inline]] Pose pose_at(std::size_t index, PoseCursor& cursor) const
    {
        if (index / pose_block + 1 == blocks_.size())
            return pending_[index % pose_block];
        if (cursor.index > index || cursor.index / pose_block != index / pose_block) {
            cursor.index = index / pose_block * pose_block - 1;
            cursor.at = blocks_[index / pose_block];
            cursor.words = {};
            cursor.steps = {};
        }
        while (cursor.index != index)
            read_next(cursor);
        return std::bit_cast<Pose>(cursor.words);
    }
    PlayerSample make(std::size_t index, const Pose& pose, std::size_t run) const
    {
        const Run& r = runs_[run];
        PlayerSample s;
        s.tick = r.tick + static_cast<std::uint32_t>(index - r.first);
        s.position = pose.position;
        s.yaw = pose.yaw;
        s.pitch = pose.pitch;
        s.duck_amount = r.duck_amount;
        s.weapon = r.weapon;
        s.health = r.health;
        s.team = r.team_flags & 15;
        s.airborne = (r.team_flags >> 4) & 1;
        s.walking = (r.team_flags >> 5) & 1;
        s.alive = (r.team_flags >> 6) & 1;
        s.scoped = (r.team_flags >> 7) & 1;
        return s;
    }

    std::vector<std::uint8_t, PoseAllocator<std::uint8_t>> column_; // its size is its room; `used_` bytes are coded
    std::vector<std::uint32_t> blocks_; // the offset in the column of each block's first pose
    std::vector<Run> runs_;
    std::size_t count_ = 0;
    std::size_t used_ = 0;
    // The tick the last run's next sample would have, no_tick before any, and the last run's slow values as run_key
    // puts them: a sample continues the run when it has both.
    static constexpr std::uint64_t no_tick = std::uint64_t(-1);
    std::uint64_t next_tick_ = no_tick;
    std::uint64_t last_key_ = 0;
    Pose pending_[pose_block]; // the last block's poses, `pending_count()` of them
};

} // namespace cs2_demo
