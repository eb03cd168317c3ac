#pragma once
// A player's samples, one per tick the player was seen: the record the consumers read, and the container that holds
// a whole match of them in little memory.
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <new>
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

// A player's samples, rising by tick, handed out as PlayerSample values. A long match holds every player's sample of
// every tick, millions of them, and most of a sample changes seldom: the pose (position and look) is kept for every
// sample, 20 bytes, and the rest once for each run of samples on consecutive ticks that share it, 16 bytes. A player
// who stands, walks or runs with one weapon keeps a run for seconds; a run that ends at every sample (the duck amount
// changing each tick while crouching, say) costs 36 bytes a sample, a little more than the 32 of the record.
// Sequential walks take a constant time a step; a look-up by position bisects the runs. The ticks rise in a demo
// read whole, but not always in a damaged one, where a byte changed makes a tick jump ahead: the samples are looked
// up by tick with the standard bisections over them, as over the plain records, so that their readers find in such
// a demo what they found there before.
// The storage of a long match's pose column: a block of megabytes starts on a huge page's boundary, so that where
// the system gives huge pages it can give them from the column's first byte (an unaligned block of a few megabytes
// holds one or two whole huge pages, and the rest faults a page at a time). Smaller blocks are the usual ones.
template <typename T> struct PoseAllocator {
    using value_type = T;
    static constexpr std::size_t huge_page = std::size_t(2) << 20;

    PoseAllocator() = default;
    template <typename U> PoseAllocator(const PoseAllocator<U>&) noexcept {}

    T* allocate(std::size_t n)
    {
        if (n > max_size())
            throw std::bad_array_new_length();
        const std::size_t bytes = n * sizeof(T);
        if (bytes >= huge_page)
            return static_cast<T*>(::operator new(bytes, std::align_val_t(huge_page)));
        return static_cast<T*>(::operator new(bytes));
    }
    void deallocate(T* p, std::size_t n) noexcept
    {
        // Unsized: not every compiler declares the sized forms by default.
        if (n * sizeof(T) >= huge_page)
            ::operator delete(p, std::align_val_t(huge_page));
        else
            ::operator delete(p);
    }
    static constexpr std::size_t max_size() noexcept { return std::size_t(-1) / 2 / sizeof(T); }
    template <typename U> bool operator==(const PoseAllocator<U>&) const noexcept { return true; }
};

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

        PlayerSample operator*() const { return samples_->make(index_, run_); }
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
    };
    using iterator = const_iterator;
    using value_type = PlayerSample;
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;

    PlayerSamples() = default;
    PlayerSamples(std::initializer_list<PlayerSample> samples) { append(samples); }
    explicit PlayerSamples(const std::vector<PlayerSample>& samples) { append(samples); }

    std::size_t size() const { return poses_.size(); }
    bool empty() const { return poses_.empty(); }
    PlayerSample operator[](std::size_t index) const { return make(index, run_of(index)); }
    PlayerSample front() const { return make(0, 0); }
    PlayerSample back() const { return make(poses_.size() - 1, runs_.size() - 1); }
    const_iterator begin() const { return { this, 0, 0 }; }
    const_iterator end() const { return { this, poses_.size(), runs_.empty() ? 0 : runs_.size() - 1 }; }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }

    // Where `while (it != end() && it->tick <= tick) ++it` stops, whatever the ticks, found a run at a time: within
    // a run the ticks are one apart. Inline: asked for at every step of a conversion's tracks.
    const_iterator skip_through(std::uint32_t tick, const_iterator it) const
    {
        while (it.index_ < poses_.size()) {
            const Run& run = runs_[it.run_];
            const std::uint32_t at = run.tick + static_cast<std::uint32_t>(it.index_ - run.first);
            if (at > tick)
                break;
            const std::size_t next = it.run_ + 1 < runs_.size() ? runs_[it.run_ + 1].first : poses_.size();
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
        if (runs_.empty() || !continues(runs_.back(), sample))
            start_run(sample);
        poses_.push_back({ sample.position, sample.yaw, sample.pitch });
    }
    // The same from a sample's parts, held in registers by a writer that works them out one by one: a record put
    // together field by field and read back at once would wait for its stores. `flags` as a run keeps them:
    // the team in the low four bits, then airborne, walking, alive, scoped.
    [[gnu::always_inline]] void push_back(std::uint32_t tick, const Pose& pose, float duck_amount,
        std::uint16_t weapon, std::uint8_t health, std::uint8_t flags)
    {
        if (runs_.empty() || !continues(runs_.back(), tick, duck_amount, weapon, health, flags))
            start_run(tick, duck_amount, weapon, health, flags);
        poses_.emplace_back(pose);
    }
    static std::uint8_t team_flags(std::uint8_t team, bool airborne, bool walking, bool alive, bool scoped)
    {
        return static_cast<std::uint8_t>((team & 15) | airborne << 4 | walking << 5 | alive << 6 | scoped << 7);
    }
    // Room for `samples` poses; the runs grow as they need.
    void reserve(std::size_t samples) { poses_.reserve(samples); }
    std::size_t capacity() const { return poses_.capacity(); }
    void clear()
    {
        poses_.clear();
        runs_.clear();
    }

    // The pose column's storage from the pose of the sample at `index` on, up to its capacity: for a writer that
    // takes the pages ahead of its samples.
    void* pose_storage(std::size_t index) { return poses_.data() + index; }
    static constexpr std::size_t pose_bytes = sizeof(Pose);
    std::size_t run_count() const { return runs_.size(); }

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
    // The next sample goes on `run`: its tick follows the run's last and the slow values are the same bits (a duck
    // amount of -0 is not that of 0, so that each sample reads back as it was written). Compared field by field:
    // the reader writes a sample's fields one by one just before, and one wide load of them would wait for them.
    bool continues(const Run& run, const PlayerSample& sample) const
    {
        return continues(run, sample.tick, sample.duck_amount, sample.weapon, sample.health, team_flags(sample));
    }
    bool continues(const Run& run, std::uint32_t tick, float duck_amount, std::uint16_t weapon, std::uint8_t health,
        std::uint8_t flags) const
    {
        return std::uint64_t(run.tick) + (poses_.size() - run.first) == tick
            && std::bit_cast<std::uint32_t>(run.duck_amount) == std::bit_cast<std::uint32_t>(duck_amount)
            && run.weapon == weapon && run.health == health && run.team_flags == flags;
    }
    // A run from the next sample on. Throws std::length_error past the samples a run's first can count.
    void start_run(const PlayerSample& sample)
    {
        start_run(sample.tick, sample.duck_amount, sample.weapon, sample.health, team_flags(sample));
    }
    void start_run(std::uint32_t tick, float duck_amount, std::uint16_t weapon, std::uint8_t health,
        std::uint8_t flags);
    std::size_t run_of(std::size_t index) const;
    // The run of the sample at `index`, looked for first in `near`, where an iterator that moved was.
    std::size_t run_near(std::size_t index, std::size_t near) const
    {
        if (near < runs_.size() && runs_[near].first <= index
            && (near + 1 == runs_.size() || index < runs_[near + 1].first))
            return near;
        return run_of(index);
    }
    PlayerSample make(std::size_t index, std::size_t run) const
    {
        const Pose& pose = poses_[index];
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

    std::vector<Pose, PoseAllocator<Pose>> poses_;
    std::vector<Run> runs_;
};

} // namespace cs2_demo
