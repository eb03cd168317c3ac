#include "cs2-demo/parser/field_path.h"

#include <algorithm>
#include <queue>

namespace cs2_demo::parser {

namespace {

enum class Op : std::uint8_t {
    plus_one,
    plus_two,
    plus_three,
    plus_four,
    plus_n,
    push_one_left_delta_zero_right_zero,
    push_one_left_delta_zero_right_non_zero,
    push_one_left_delta_one_right_zero,
    push_one_left_delta_one_right_non_zero,
    push_one_left_delta_n_right_zero,
    push_one_left_delta_n_right_non_zero,
    push_one_left_delta_n_right_non_zero_pack6,
    push_one_left_delta_n_right_non_zero_pack8,
    push_two_left_delta_zero,
    push_two_pack5_left_delta_zero,
    push_three_left_delta_zero,
    push_three_pack5_left_delta_zero,
    push_two_left_delta_one,
    push_two_pack5_left_delta_one,
    push_three_left_delta_one,
    push_three_pack5_left_delta_one,
    push_two_left_delta_n,
    push_two_pack5_left_delta_n,
    push_three_left_delta_n,
    push_three_pack5_left_delta_n,
    push_n,
    push_n_and_non_topological,
    pop_one_plus_one,
    pop_one_plus_n,
    pop_all_but_one_plus_one,
    pop_all_but_one_plus_n,
    pop_all_but_one_plus_n_pack3,
    pop_all_but_one_plus_n_pack6,
    pop_n_plus_one,
    pop_n_plus_n,
    pop_n_and_non_topological,
    non_topo_complex,
    non_topo_penultimate_plus_one,
    non_topo_complex_pack4,
    finish,
};

// How often the engine uses each operation; the Huffman code is built from these weights (0 counts as 1).
constexpr std::array<std::uint32_t, 40> op_weights {36271, 10334, 1375, 646, 4128, 35, 3, 521, 2942, 560, 471, 10530,
    251, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 310, 2, 0, 1837, 149, 300, 634, 0, 0, 1, 76, 271, 99, 25474};

// The code tree: nodes below 40 are leaves (the operation of that number), the others internal with two children.
// The table decodes the next `table_bits` bits at once: each entry holds the node those bits lead to (below 40 when
// a code ends within them) in its low byte and the bits it takes in its high byte.
struct Tree {
    static constexpr unsigned table_bits = 10;
    std::vector<std::array<std::uint16_t, 2>> children; // indexed by node - 40
    std::uint16_t root = 0;
    std::array<std::uint16_t, 1 << table_bits> table {};
};

Tree build_tree()
{
    struct Node {
        std::uint32_t weight;
        std::uint16_t value;
    };
    // Lighter nodes first; between equal weights the later-made node first.
    auto after = [](const Node& a, const Node& b) {
        if (a.weight == b.weight)
            return a.value < b.value;
        return a.weight > b.weight;
    };
    std::priority_queue<Node, std::vector<Node>, decltype(after)> queue(after);
    for (std::uint16_t i = 0; i < op_weights.size(); ++i)
        queue.push({op_weights[i] == 0 ? 1u : op_weights[i], i});
    Tree tree;
    std::uint16_t next = op_weights.size();
    while (queue.size() > 1) {
        auto left = queue.top();
        queue.pop();
        auto right = queue.top();
        queue.pop();
        tree.children.push_back({left.value, right.value});
        queue.push({left.weight + right.weight, next++});
    }
    tree.root = queue.top().value;
    // Bits are read least significant first: bit j of an index is the j-th bit read.
    for (std::uint32_t bits = 0; bits < tree.table.size(); ++bits) {
        std::uint16_t node = tree.root;
        std::uint16_t used = 0;
        while (node >= op_weights.size() && used < Tree::table_bits)
            node = tree.children[node - op_weights.size()][(bits >> used++) & 1];
        tree.table[bits] = static_cast<std::uint16_t>(node | (used << 8));
    }
    return tree;
}

const Tree& tree()
{
    static const Tree built = build_tree();
    return built;
}

class PathState {
public:
    explicit PathState(wire::BitReader& reader) : r_(reader)
    {
        path_.size = 1;
        path_.index[0] = -1;
    }

    bool ok() const { return ok_ && !r_.overflowed(); }
    const FieldPath& path() const { return path_; }
    // The first index changed since the last `take_changed`: the indices before it are as they were.
    std::size_t take_changed()
    {
        auto first = changed_;
        changed_ = max_path_depth;
        return first;
    }

    void add_last(std::int64_t delta) { add(path_.size - 1, delta); }
    // An index that an operation makes negative fails the path at once: every operation but the finishing one ends
    // in a path that names a field, and each changes an index at most once. Only the first index starts negative.
    void add(std::size_t at, std::int64_t delta)
    {
        auto value = static_cast<std::int64_t>(path_.index[at]) + delta;
        if (value < 0 || value > 0xFFFFF) {
            ok_ = false;
            return;
        }
        path_.index[at] = static_cast<std::int32_t>(value);
        changed_ = std::min(changed_, at);
    }
    void push(std::int64_t value)
    {
        if (path_.size >= max_path_depth || value < 0 || value > 0xFFFFF) {
            ok_ = false;
            return;
        }
        changed_ = std::min<std::size_t>(changed_, path_.size);
        path_.index[path_.size++] = static_cast<std::int32_t>(value);
    }
    void pop(std::uint64_t count)
    {
        if (count >= path_.size) {
            ok_ = false;
            return;
        }
        path_.size = static_cast<std::uint8_t>(path_.size - count);
        changed_ = std::min<std::size_t>(changed_, path_.size);
    }
    void non_topo(bool pack4)
    {
        for (std::size_t i = 0; i < path_.size; ++i) {
            if (r_.read_bit())
                add(i, pack4 ? static_cast<std::int64_t>(r_.read_bits(4)) - 7 : r_.read_varint32());
        }
    }

    wire::BitReader& r_;

private:
    FieldPath path_;
    bool ok_ = true;
    std::size_t changed_ = 0;
};

// Applies one operation; false for the finishing one.
[[gnu::always_inline]] inline bool apply(Op op, PathState& s)
{
    auto& r = s.r_;
    switch (op) {
    case Op::plus_one:
        s.add_last(1);
        break;
    case Op::plus_two:
        s.add_last(2);
        break;
    case Op::plus_three:
        s.add_last(3);
        break;
    case Op::plus_four:
        s.add_last(4);
        break;
    case Op::plus_n:
        s.add_last(static_cast<std::int64_t>(r.read_ubitvar_fp()) + 5);
        break;
    case Op::push_one_left_delta_zero_right_zero:
        s.push(0);
        break;
    case Op::push_one_left_delta_zero_right_non_zero:
        s.push(r.read_ubitvar_fp());
        break;
    case Op::push_one_left_delta_one_right_zero:
        s.add_last(1);
        s.push(0);
        break;
    case Op::push_one_left_delta_one_right_non_zero:
        s.add_last(1);
        s.push(r.read_ubitvar_fp());
        break;
    case Op::push_one_left_delta_n_right_zero:
        s.add_last(r.read_ubitvar_fp());
        s.push(0);
        break;
    case Op::push_one_left_delta_n_right_non_zero:
        s.add_last(static_cast<std::int64_t>(r.read_ubitvar_fp()) + 2);
        s.push(static_cast<std::int64_t>(r.read_ubitvar_fp()) + 1);
        break;
    case Op::push_one_left_delta_n_right_non_zero_pack6:
        s.add_last(static_cast<std::int64_t>(r.read_bits(3)) + 2);
        s.push(static_cast<std::int64_t>(r.read_bits(3)) + 1);
        break;
    case Op::push_one_left_delta_n_right_non_zero_pack8:
        s.add_last(static_cast<std::int64_t>(r.read_bits(4)) + 2);
        s.push(static_cast<std::int64_t>(r.read_bits(4)) + 1);
        break;
    case Op::push_two_left_delta_zero:
        s.push(r.read_ubitvar_fp());
        s.push(r.read_ubitvar_fp());
        break;
    case Op::push_two_pack5_left_delta_zero:
        s.push(r.read_bits(5));
        s.push(r.read_bits(5));
        break;
    case Op::push_three_left_delta_zero:
        for (int i = 0; i < 3; ++i)
            s.push(r.read_ubitvar_fp());
        break;
    case Op::push_three_pack5_left_delta_zero:
        for (int i = 0; i < 3; ++i)
            s.push(r.read_bits(5));
        break;
    case Op::push_two_left_delta_one:
        s.add_last(1);
        s.push(r.read_ubitvar_fp());
        s.push(r.read_ubitvar_fp());
        break;
    case Op::push_two_pack5_left_delta_one:
        s.add_last(1);
        s.push(r.read_bits(5));
        s.push(r.read_bits(5));
        break;
    case Op::push_three_left_delta_one:
        s.add_last(1);
        for (int i = 0; i < 3; ++i)
            s.push(r.read_ubitvar_fp());
        break;
    case Op::push_three_pack5_left_delta_one:
        s.add_last(1);
        for (int i = 0; i < 3; ++i)
            s.push(r.read_bits(5));
        break;
    case Op::push_two_left_delta_n:
        s.add_last(static_cast<std::int64_t>(r.read_ubitvar()) + 2);
        s.push(r.read_ubitvar_fp());
        s.push(r.read_ubitvar_fp());
        break;
    case Op::push_two_pack5_left_delta_n:
        s.add_last(static_cast<std::int64_t>(r.read_ubitvar()) + 2);
        s.push(r.read_bits(5));
        s.push(r.read_bits(5));
        break;
    case Op::push_three_left_delta_n:
        s.add_last(static_cast<std::int64_t>(r.read_ubitvar()) + 2);
        for (int i = 0; i < 3; ++i)
            s.push(r.read_ubitvar_fp());
        break;
    case Op::push_three_pack5_left_delta_n:
        s.add_last(static_cast<std::int64_t>(r.read_ubitvar()) + 2);
        for (int i = 0; i < 3; ++i)
            s.push(r.read_bits(5));
        break;
    case Op::push_n: {
        auto count = r.read_ubitvar();
        s.add_last(r.read_ubitvar());
        for (std::uint32_t i = 0; i < count && s.ok(); ++i)
            s.push(r.read_ubitvar_fp());
        break;
    }
    case Op::push_n_and_non_topological: {
        for (std::size_t i = 0; i < s.path().size; ++i) {
            if (r.read_bit())
                s.add(i, static_cast<std::int64_t>(r.read_varint32()) + 1);
        }
        auto count = r.read_ubitvar();
        for (std::uint32_t i = 0; i < count && s.ok(); ++i)
            s.push(r.read_ubitvar_fp());
        break;
    }
    case Op::pop_one_plus_one:
        s.pop(1);
        s.add_last(1);
        break;
    case Op::pop_one_plus_n:
        s.pop(1);
        s.add_last(static_cast<std::int64_t>(r.read_ubitvar_fp()) + 1);
        break;
    case Op::pop_all_but_one_plus_one:
        s.pop(s.path().size - 1);
        s.add_last(1);
        break;
    case Op::pop_all_but_one_plus_n:
        s.pop(s.path().size - 1);
        s.add_last(static_cast<std::int64_t>(r.read_ubitvar_fp()) + 1);
        break;
    case Op::pop_all_but_one_plus_n_pack3:
        s.pop(s.path().size - 1);
        s.add_last(static_cast<std::int64_t>(r.read_bits(3)) + 1);
        break;
    case Op::pop_all_but_one_plus_n_pack6:
        s.pop(s.path().size - 1);
        s.add_last(static_cast<std::int64_t>(r.read_bits(6)) + 1);
        break;
    case Op::pop_n_plus_one:
        s.pop(r.read_ubitvar_fp());
        s.add_last(1);
        break;
    case Op::pop_n_plus_n:
        s.pop(r.read_ubitvar_fp());
        s.add_last(r.read_varint32());
        break;
    case Op::pop_n_and_non_topological:
        s.pop(r.read_ubitvar_fp());
        s.non_topo(false);
        break;
    case Op::non_topo_complex:
        s.non_topo(false);
        break;
    case Op::non_topo_penultimate_plus_one:
        if (s.path().size < 2) {
            s.pop(s.path().size); // marks the path damaged
            break;
        }
        s.add(s.path().size - 2, 1);
        break;
    case Op::non_topo_complex_pack4:
        s.non_topo(true);
        break;
    case Op::finish:
        return false;
    }
    return true;
}

// Reads operations up to the finishing one, handing each path they make to `take`.
template <class Take> bool read_paths(wire::BitReader& reader, Take&& take)
{
    const auto& code = tree();
    PathState state(reader);
    std::size_t count = 0;
    while (true) {
        auto entry = code.table[reader.peek_bits(Tree::table_bits)];
        std::uint16_t node = entry & 0xFF;
        // Past the end the peeked bits are zeros: a code that needs more bits than are left is cut off.
        reader.skip_bits(entry >> 8);
        if (reader.overflowed())
            return false;
        while (node >= op_weights.size()) {
            node = code.children[node - op_weights.size()][reader.read_bit() ? 1 : 0];
            if (reader.overflowed())
                return false;
        }
        if (!apply(static_cast<Op>(node), state))
            return state.ok();
        if (!state.ok())
            return false;
        // Every path names a field: its indices are never negative (the others are kept so by the operations).
        if (state.path().index[0] < 0)
            return false;
        take(state);
        if (++count > 1'000'000)
            return false;
    }
}

// Twice the room for `list`, charged first with the block it leaves, which is held until the new one is made;
// false, with the budget's text in `refused`, past the budget or once refused.
template <typename List> bool doubled(List& list, base::BudgetCharge& room, std::string& refused)
{
    if (!refused.empty())
        return false;
    constexpr std::uint64_t each = sizeof(typename List::value_type);
    const std::size_t before = list.capacity();
    const std::size_t after = std::max<std::size_t>(2 * before, 64);
    if (auto grown = room.grow(base::bytes_for(after, each)); !grown) {
        refused = grown.error().to_string();
        return false;
    }
    list.reserve(after);
    (void)room.hold(room.bytes() - before * each);
    return true;
}

} // namespace

bool read_field_steps(wire::BitReader& reader, SlotLayout& layout, std::vector<FieldStep>& out,
                      std::vector<FieldPath>& unknown, base::BudgetCharge& room, std::string& refused)
{
    auto& last = layout.last_paths;
    auto start = reader.position();
    // nodes[k] is the tree's node for the first k indices of the path, for k up to `walked`; none once left.
    std::array<std::int32_t, max_path_depth + 1> nodes {};
    std::size_t walked = 0;
    auto read = read_paths(reader, [&](PathState& state) {
        const auto& path = state.path();
        walked = std::min(walked, state.take_changed());
        for (; walked < path.size; ++walked) {
            auto node = nodes[walked];
            nodes[walked + 1] = node == SlotLayout::none ? node : layout.child(node, path.index[walked]);
        }
        walked = path.size;
        if (out.size() == out.capacity() && !doubled(out, room, refused)) [[unlikely]]
            return;
        auto node = nodes[path.size];
        if (node != SlotLayout::none) {
            const auto& entry = layout.entry_at(node);
            if (entry.decoder) {
                out.push_back({entry.decoder, entry.slot});
                return;
            }
        }
        if (unknown.size() == unknown.capacity() && !doubled(unknown, room, refused)) [[unlikely]]
            return;
        out.push_back({});
        unknown.push_back(path);
    });
    // Kept only while no longer than the class's slots: an update naming a path more than once is read anew each
    // time instead, so what a class keeps follows from its slots, which the read's budget is charged for.
    if (!refused.empty())
        return false;
    if (read && unknown.empty() && !out.empty() && out.size() <= static_cast<std::size_t>(layout.size())) {
        last.keep(reader, start, reader.position() - start);
        last.steps = out;
        last.written = 0;
        last.top_slot = 0;
        last.word_bits = SlotLayout::LastPaths::bits_unknown;
        last.repeat_stamp = SlotLayout::LastPaths::no_stamp;
        for (const auto& step : out) {
            last.written |= std::uint64_t(1) << (static_cast<std::uint32_t>(step.slot) & 63);
            last.top_slot = std::max(last.top_slot, step.slot);
        }
    }
    return read;
}

} // namespace cs2_demo::parser
