/*
 * Builds a bounding volume hierarchy by halving runs of triangles at the median centroid until a
 * run is small enough for a leaf. The builder permutes the centroid records in place and writes a
 * flat node array; the triangles are then copied in the permuted order, so a leaf's first index
 * and count address them directly. That copy must therefore come after the builder has run. An
 * inner node stores only its left child's index, since the right child follows it.
 */
#include "sim/bvh/bvh.h"

#include <algorithm>
#include <limits>

namespace sim::bvh {
namespace {

// The triangle's own box travels with its centroid, so that the boxes of a run are folded from contiguous records
// rather than by jumping through the triangle list at every level.
struct Centroid {
    Vec3 centre{};
    Vec3 lo{};
    Vec3 hi{};
    // Position in the input list, the only way back to the triangle once the records are
    // reordered.
    std::uint32_t index = 0;
};

// A run of 4 stays whole, while 5 is split into 2 and 3.
constexpr std::uint32_t leaf_size = 4;

// Needs at least one centroid and a root already at node 0, because the first work item writes
// there.
class Builder {
public:
    Builder(std::vector<Centroid>& centroids, std::vector<Node>& nodes) : centroids_(centroids), nodes_(nodes)
    {
    }

    // An explicit work list instead of recursion: the left subtree must still be numbered first, so the right half
    // waits on the stack while the left half is taken next.
    void run()
    {
        struct Work {
            std::size_t node;
            std::uint32_t first;
            std::uint32_t count;
        };
        std::vector<Work> work{{0, 0, static_cast<std::uint32_t>(centroids_.size())}};
        while (!work.empty()) {
            Work item = work.back();
            work.pop_back();
            Node node = bounds(item.first, item.count);
            if (item.count <= leaf_size) {
                node.index = item.first;
                node.count = item.count;
                nodes_[item.node] = node;
                continue;
            }
            // Halving by count rather than by coordinate keeps both sides non-empty even when all
            // centroids coincide, so the splitting ends.
            std::uint32_t mid = item.count / 2;
            int axis = split_axis(item.first, item.count);
            auto begin = centroids_.begin() + item.first;
            // Only the partition around mid matters here, so a full sort is not needed.
            std::nth_element(begin, begin + mid, begin + item.count, [axis](const Centroid& l, const Centroid& r) {
                return l.centre[axis] < r.centre[axis];
            });
            // Both children are reserved together to keep them adjacent. Growing the vector may
            // move it, which is why nodes are addressed by index and not by reference.
            auto left = static_cast<std::uint32_t>(nodes_.size());
            Node placeholder = node;
            nodes_.push_back(placeholder);
            nodes_.push_back(placeholder);
            node.index = left;
            // Zero marks an inner node; a leaf holds at least one triangle.
            node.count = 0;
            nodes_[item.node] = node;
            // Pushed first so that it is popped last. With 10 triangles, node 1 gets children 3
            // and 4 before node 2 gets 5 and 6.
            work.push_back({left + 1u, item.first + mid, item.count - mid});
            work.push_back({left, item.first, mid});
        }
    }

private:
    Node bounds(std::uint32_t first, std::uint32_t count) const
    {
        constexpr float big = std::numeric_limits<float>::max();
        // An inverted box, which the first real corner replaces on both sides.
        Node node{{big, big, big}, {-big, -big, -big}, 0, 0};
        for (std::uint32_t i = first; i < first + count; ++i) {
            const Centroid& c = centroids_[i];
            for (int k = 0; k < 3; ++k) {
                node.min[k] = std::min(node.min[k], c.lo[k]);
                node.max[k] = std::max(node.max[k], c.hi[k]);
            }
        }
        return node;
    }

    // Picks the axis along which the centroids, not the boxes, spread furthest. Ties prefer x,
    // then y: extents (4, 4, 4) give 0 and (1, 5, 5) give 1.
    int split_axis(std::uint32_t first, std::uint32_t count) const
    {
        Vec3 lo = centroids_[first].centre;
        Vec3 hi = lo;
        for (std::uint32_t i = first + 1; i < first + count; ++i) {
            for (int k = 0; k < 3; ++k) {
                lo[k] = std::min(lo[k], centroids_[i].centre[k]);
                hi[k] = std::max(hi[k], centroids_[i].centre[k]);
            }
        }
        float ex = hi[0] - lo[0];
        float ey = hi[1] - lo[1];
        float ez = hi[2] - lo[2];
        if (!(ey > ex) && !(ez > ex))
            return 0;
        return ey >= ez ? 1 : 2;
    }

    std::vector<Centroid>& centroids_;
    std::vector<Node>& nodes_;
};

} // namespace

Bvh Bvh::build(std::vector<Triangle> triangles)
{
    std::vector<Centroid> centroids;
    centroids.reserve(triangles.size());
    for (std::size_t i = 0; i < triangles.size(); ++i) {
        const Triangle& t = triangles[i];
        Centroid c;
        for (int k = 0; k < 3; ++k) {
            c.centre[k] = (t.a[k] + t.b[k] + t.c[k]) / 3.0f;
            // Folded like the node boxes, so a NaN corner is skipped rather than taking over.
            c.lo[k] = std::min(std::min(std::min(std::numeric_limits<float>::max(), t.a[k]), t.b[k]), t.c[k]);
            c.hi[k] = std::max(std::max(std::max(-std::numeric_limits<float>::max(), t.a[k]), t.b[k]), t.c[k]);
        }
        c.index = static_cast<std::uint32_t>(i);
        centroids.push_back(c);
    }
    Bvh bvh;
    // An estimate, not a bound: 20 triangles reserve 12 nodes but make 15.
    bvh.nodes_.reserve(triangles.size() / 2 + 2);
    // Present even for an empty list, which yields this one default node and no triangles.
    bvh.nodes_.push_back(Node{});
    if (!triangles.empty())
        Builder(centroids, bvh.nodes_).run();
    bvh.triangles_.reserve(triangles.size());
    for (const Centroid& c : centroids)
        bvh.triangles_.push_back(triangles[c.index]);
    return bvh;
}

void Bvh::set_extra(std::optional<Bvh> extra)
{
    // A missing or empty hierarchy removes the earlier one, so a stored extra always has
    // triangles.
    if (!extra || extra->triangles_.empty()) {
        extra_.reset();
        return;
    }
    extra_ = std::make_unique<Bvh>(std::move(*extra));
}

} // namespace sim::bvh
