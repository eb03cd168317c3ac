#include "replay/demo/player_samples.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <limits>
#include <mutex>
#include <new>
#include <stdexcept>
#include <vector>
#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace cs2_demo {

namespace {

struct Room {
    void* block = nullptr;
    std::size_t bytes = 0;
    std::size_t memory = 0; // its resident pages' bytes, as it was kept
};

struct Rooms {
    std::mutex mutex;
    std::size_t keepers = 0;
    std::size_t most_memory = 0;
    // Its room is made as the first keeper comes, so that keeping one never allocates inside a deallocation.
    std::vector<Room> kept;
    std::size_t kept_memory = 0;
    // Kept rooms handed out again for fewer bytes than they hold, with their own sizes, found again as they come back.
    std::vector<Room> lent;
};

// Never destroyed: a column may be freed by a thread still running as the program ends.
Rooms& rooms()
{
    static Rooms* all = new Rooms;
    return *all;
}

constexpr std::align_val_t room_alignment{PoseAllocator<std::uint8_t>::huge_page};

void free_rooms(const std::vector<Room>& rooms) noexcept
{
    for (const Room& room : rooms)
        ::operator delete(room.block, room_alignment);
}

#if defined(__linux__)
std::size_t page_size()
{
    static const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    return page;
}
#endif

// The bytes of the block's pages the system holds in memory; all of them where it cannot tell.
std::size_t resident_bytes(void* block, std::size_t bytes) noexcept
{
#if defined(__linux__)
    const std::size_t page = page_size();
    // The block starts at a huge page's boundary, a page's too; asked a stretch at a time, with no allocation.
    constexpr std::size_t stretch = 1024;
    unsigned char held[stretch];
    std::size_t resident = 0;
    auto* at = static_cast<unsigned char*>(block);
    for (std::size_t done = 0; done < bytes; done += stretch * page) {
        const std::size_t length = std::min(stretch * page, bytes - done);
        if (::mincore(at + done, length, held) != 0)
            return bytes;
        for (std::size_t i = 0; i < (length + page - 1) / page; ++i)
            resident += (held[i] & 1) * page;
    }
    return resident;
#else
    (void)block;
    return bytes;
#endif
}

// The pages of a lent room past the bytes its column asked for, which the column before wrote and this one never
// reaches: held, they would be memory beside the read's plan that no count sees. Outside the lock: the system walks
// the pages.
void drop_pages_past(void* block, std::size_t asked, std::size_t bytes) noexcept
{
#if defined(__linux__)
    const std::size_t page = page_size();
    const std::size_t from = (asked + page - 1) / page * page;
    const std::size_t to = bytes / page * page;
    // Fails only on a range that is not the process's private memory: the pages then stay, as they were.
    if (from < to)
        (void)::madvise(static_cast<unsigned char*>(block) + from, to - from, MADV_DONTNEED);
#else
    (void)block;
    (void)asked;
    (void)bytes;
#endif
}

} // namespace

void* pose_rooms::take(std::size_t bytes)
{
    Rooms& all = rooms();
    Room lent;
    {
        std::lock_guard<std::mutex> held(all.mutex);
        // The smallest that fits, and not one of more than twice the bytes: a short demo's column would hold a long
        // match's pages written before, beside the memory its read plans for.
        std::size_t best = all.kept.size();
        for (std::size_t i = 0; i < all.kept.size(); ++i) {
            const std::size_t size = all.kept[i].bytes;
            if (size >= bytes && size - bytes <= bytes && (best == all.kept.size() || size < all.kept[best].bytes))
                best = i;
        }
        if (best != all.kept.size()) {
            const Room room = all.kept[best];
            bool known = room.bytes == bytes;
            if (!known) {
                try {
                    all.lent.push_back(room);
                    known = true;
                } catch (const std::bad_alloc&) { // left kept; a room of its own is made below
                }
            }
            if (known) {
                all.kept[best] = all.kept.back();
                all.kept.pop_back();
                all.kept_memory -= room.memory;
                if (room.bytes == bytes)
                    return room.block;
                lent = room;
            }
        }
    }
    if (lent.block == nullptr)
        return ::operator new(bytes, room_alignment);
    drop_pages_past(lent.block, bytes, lent.bytes);
    return lent.block;
}

void pose_rooms::give(void* block, std::size_t bytes) noexcept
{
    Rooms& all = rooms();
    bool keeping = false;
    {
        std::lock_guard<std::mutex> held(all.mutex);
        for (std::size_t i = 0; i < all.lent.size(); ++i)
            if (all.lent[i].block == block) {
                bytes = all.lent[i].bytes;
                all.lent[i] = all.lent.back();
                all.lent.pop_back();
                break;
            }
        keeping = all.keepers > 0;
    }
    if (keeping) {
        // Looked at outside the lock: the system walks the block's pages.
        const std::size_t memory = resident_bytes(block, bytes);
        std::lock_guard<std::mutex> held(all.mutex);
        if (all.keepers > 0 && all.kept.size() < all.kept.capacity() && all.kept.size() < most_kept_pose_rooms &&
            memory <= all.most_memory - all.kept_memory) {
            all.kept.push_back({block, bytes, memory});
            all.kept_memory += memory;
            return;
        }
    }
    ::operator delete(block, room_alignment);
}

std::size_t pose_rooms::kept_count()
{
    Rooms& all = rooms();
    std::lock_guard<std::mutex> held(all.mutex);
    return all.kept.size();
}

std::size_t pose_rooms::kept_memory()
{
    Rooms& all = rooms();
    std::lock_guard<std::mutex> held(all.mutex);
    return all.kept_memory;
}

void pose_rooms::give_back_kept()
{
    Rooms& all = rooms();
    std::vector<Room> kept;
    {
        std::lock_guard<std::mutex> held(all.mutex);
        kept = all.kept; // the list keeps its room, so that keeping one later never allocates
        all.kept.clear();
        all.kept_memory = 0;
    }
    free_rooms(kept);
}

KeepPoseRooms::KeepPoseRooms(std::size_t most_memory)
{
    Rooms& all = rooms();
    std::lock_guard<std::mutex> held(all.mutex);
    if (all.keepers++ == 0) {
        all.most_memory = most_memory;
        try {
            all.kept.reserve(most_kept_pose_rooms);
        } catch (const std::bad_alloc&) { // nothing is kept: each room goes back as it did without a keeper
        }
    }
}

KeepPoseRooms::~KeepPoseRooms()
{
    Rooms& all = rooms();
    std::vector<Room> kept;
    {
        std::lock_guard<std::mutex> held(all.mutex);
        if (--all.keepers != 0)
            return;
        kept.swap(all.kept);
        all.kept_memory = 0;
    }
    free_rooms(kept);
}

void PlayerSamples::start_run(std::uint32_t tick, std::uint64_t key)
{
    if (count_ > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("a player has more samples than a run can count");
    Run run { static_cast<std::uint32_t>(count_), tick };
    // The key covers the run's last four fields, not the duck amount alone: written from the run's own bytes.
    std::memcpy(reinterpret_cast<unsigned char*>(&run) + offsetof(Run, duck_amount), &key, sizeof key);
    runs_.push_back(run);
    next_tick_ = tick;
    last_key_ = key;
}

std::size_t PlayerSamples::count_flagged(std::uint8_t mask, std::uint8_t flags) const
{
    std::size_t count = 0;
    for (std::size_t i = 0; i < runs_.size(); ++i) {
        const std::size_t end = i + 1 < runs_.size() ? runs_[i + 1].first : count_;
        if ((runs_[i].team_flags & mask) == flags)
            count += end - runs_[i].first;
    }
    return count;
}

void PlayerSamples::reserve(std::size_t samples)
{
    if (samples > (std::size_t(-1) / 2 - column_slack) / most_pose_bytes)
        throw std::length_error("a player has more samples than the pose column can hold");
    // Whole blocks: the last block's room is looked at only where it starts.
    const std::size_t blocks = samples / pose_block + (samples % pose_block != 0);
    if (room_bytes(blocks * pose_block) > column_.size())
        column_.resize(room_bytes(blocks * pose_block));
    blocks_.reserve(samples / pose_block + 1);
}

void PlayerSamples::start_block()
{
    // The last block's room was made when it started.
    if (!blocks_.empty())
        used_ = blocks_.back() + code_block(pending_, pose_block, column_.data() + blocks_.back());
    if (used_ > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("a player's poses take more than the column's blocks can count");
    blocks_.push_back(static_cast<std::uint32_t>(used_));
    if (column_.size() - used_ < block_room)
        grow_column();
}

void* PlayerSamples::pose_room()
{
    if (count_ != 0)
        code_block(pending_, pending_count(), column_.data() + blocks_.back());
    return column_.data();
}

std::size_t PlayerSamples::pose_bytes_written() const
{
    if (count_ == 0)
        return used_;
    std::uint8_t aside[block_room];
    return blocks_.back() + code_block(pending_, pending_count(), aside);
}

std::size_t PlayerSamples::code_block(const Pose* poses, std::size_t n, std::uint8_t* out)
{
    std::uint8_t* head = out;
    // A block starts from zeros, and its first pose leaves a step of zero for the second.
#if defined(__SSE2__)
    // The first four floats at once: x, y, z and yaw lie first in a pose.
    __m128i last = _mm_setzero_si128();
    __m128i steps = _mm_setzero_si128();
#else
    std::uint32_t last[4] {};
    std::uint32_t steps[4] {};
#endif
    std::uint32_t last_pitch = 0;
    std::uint32_t pitch_steps = 0;
    // One pose coded on from the last: its changes told from the last pose's floats and steps.
    const auto code = [&](const Pose& pose) {
        std::uint32_t changes[5];
#if defined(__SSE2__)
        const __m128i now = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&pose));
        const __m128i step = _mm_sub_epi32(now, last);
        const __m128i change = _mm_sub_epi32(step, steps);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(changes),
            _mm_xor_si128(_mm_slli_epi32(change, 1), _mm_srai_epi32(change, 31)));
        last = now;
        steps = step;
#else
        std::uint32_t now[4];
        std::memcpy(now, &pose, sizeof now);
        for (std::size_t i = 0; i < 4; ++i) {
            const std::uint32_t step = now[i] - last[i];
            changes[i] = fold(step - steps[i]);
            last[i] = now[i];
            steps[i] = step;
        }
#endif
        const auto pitch = std::bit_cast<std::uint32_t>(pose.pitch);
        const std::uint32_t pitch_step = pitch - last_pitch;
        changes[4] = fold(pitch_step - pitch_steps);
        last_pitch = pitch;
        pitch_steps = pitch_step;
        // Each change is written whole where the one before ended, in the order of the floats: the next one's
        // bytes then cover what of it was zeros.
        std::uint8_t* at = head + 2;
        unsigned bytes[5];
#pragma GCC unroll 5
        for (std::size_t i = 0; i < 5; ++i) {
            std::memcpy(at, &changes[i], 4);
            bytes[i] = change_bytes(changes[i]);
            at += bytes[i];
        }
        // Three bits a float, the first lowest: from the last, each step one shift and add.
        const unsigned lengths = (((bytes[4] * 8 + bytes[3]) * 8 + bytes[2]) * 8 + bytes[1]) * 8 + bytes[0];
        const auto head_bytes = static_cast<std::uint16_t>(lengths);
        std::memcpy(head, &head_bytes, 2);
        head = at;
    };
    if (n == 0)
        return 0;
    code(poses[0]);
#if defined(__SSE2__)
    steps = _mm_setzero_si128();
#else
    std::fill(std::begin(steps), std::end(steps), 0u);
#endif
    pitch_steps = 0;
    for (std::size_t k = 1; k < n; ++k)
        code(poses[k]);
    return static_cast<std::size_t>(head - out);
}

void PlayerSamples::grow_column()
{
    // Twice the room, as a vector grows; its bytes beyond the poses are never read before they are written.
    column_.resize(std::max(used_ + block_room, 2 * column_.size()));
}

std::size_t PlayerSamples::run_of(std::size_t index) const
{
    auto after = std::upper_bound(
        runs_.begin(), runs_.end(), index, [](std::size_t i, const Run& run) { return i < run.first; });
    return after == runs_.begin() ? 0 : static_cast<std::size_t>(after - runs_.begin()) - 1;
}

} // namespace cs2_demo
