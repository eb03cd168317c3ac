#pragma once
// A map probe that keeps another's answers from one validation to the next: the checks ask the floor and the room
// of every spot in the arena each time the document changes, thousands of rays with a big arena, while an edit moves
// one or two of those spots.
#include "tolvo-editor/document/arena_checks.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

namespace editor::validate {

// The answers kept at most; past it the probe starts again from none, so that a search over many samples (the free
// spots of thousands of misplaced bots) bounds the memory instead of growing it.
inline constexpr std::size_t most_remembered_answers = 1 << 16;
// Fewer unknown spots than this are asked on the caller's thread, one by one as the checks come to them.
inline constexpr std::size_t least_spots_asked_ahead = 512;
// Likewise for the free-spot searches, each of which asks as many as 257 floors and rooms.
inline constexpr std::size_t least_searches_asked_ahead = 8;
// The threads that ask ahead at most.
inline constexpr unsigned most_asking_threads = 4;

class RememberedProbe final : public MapProbe {
public:
    // Answers from `probe` under `map_state` from here on; the answers kept are forgotten when either is another
    // than before (a map loaded or changed). Null asks nothing: the caller then passes no probe at all.
    void use(const MapProbe* probe, std::uint64_t map_state);

    std::optional<float> floor_below(Point3 point, float reach) const override;
    float headroom(Point3 floor_point) const override;
    bool sees(Point3 eye, Point3 target) const override;
    bool blocked(Point3 from, Point3 to) const override;
    bool no_floor_near(Point3 point, float radius, float reach) const override;
    // The floors (and the room on them) of the spots not yet known, asked on a few threads at once when there are
    // many: the probe behind must then answer from any thread (the map's does: its hierarchies do not change).
    void ask_ahead(std::span<const Point3> spots, float reach) const override;
    // A free spot searched ahead is one answer, kept by its exact point like the others; one not searched ahead
    // is searched here, its samples asked through the answers kept.
    std::optional<Point3> free_spot(Point3 point) const override;
    // The searches not yet known, made on a few threads at once against the probe behind when there are many.
    void search_ahead(std::span<const Point3> points) const override;

    std::size_t remembered() const { return floors_.size() + rooms_.size() + far_.size() + free_.size(); }

private:
    // A question by the exact bits of its numbers: the same spot asks the same, any other is asked anew.
    using Key = std::array<std::uint32_t, 5>;
    struct KeyHash {
        std::size_t operator()(const Key& key) const;
    };
    static Key key_of(Point3 point, float a, float b);
    // The points `known` holds no answer for (by key_of(point, reach, 0)), each once however often it is given.
    template <typename Known>
    static std::vector<Point3> unknown_of(std::span<const Point3> points, const Known& known, float reach);
    void make_room() const;

    const MapProbe* probe_ = nullptr;
    std::uint64_t map_state_ = 0;
    mutable std::unordered_map<Key, std::optional<float>, KeyHash> floors_;
    mutable std::unordered_map<Key, float, KeyHash> rooms_;
    mutable std::unordered_map<Key, bool, KeyHash> far_;
    mutable std::unordered_map<Key, std::optional<Point3>, KeyHash> free_;
};

} // namespace editor::validate
