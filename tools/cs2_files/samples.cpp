/*
 * Builds a tree whose contents depend only on the two arguments, so equal arguments give equal
 * trees. Row values cycle or grow with the row index, while the root members hold fixed edge
 * values. With zero rows the root is still complete, and its list is empty.
 */
#include "tools/cs2_files/samples.h"

#include <string>

namespace cs2_files {

namespace {

using namespace assets::kv3;

Member member(const char* name, Value value)
{
    return {make_text(name), std::move(value)};
}

} // namespace

Value sample_tree(std::size_t rows, bool blobs)
{
    Array list;
    for (std::size_t i = 0; i < rows; ++i) {
        Object row;
        // Names repeat after 97 rows: row 97 is "node_0" again.
        row.push_back(member("m_name", Value(make_text("node_" + std::to_string(i % 97)))));
        row.push_back(member("m_index", Value(std::int64_t(i))));
        row.push_back(member("m_flags", Value(std::uint64_t(i % 3))));
        row.push_back(member("m_small", Value(std::int64_t(-static_cast<std::int64_t>(i % 100)))));
        // From row 1 on this exceeds 32 bits, signed or unsigned.
        row.push_back(member("m_wide", Value(std::int64_t(i) * std::int64_t(3000000000))));
        row.push_back(member("m_origin", Value(Array{Value(double(i) * 0.5), Value(-2.25), Value(1.0)})));
        row.push_back(member("m_scale", Value(0.1 * double(i))));
        row.push_back(member("m_visible", Value(i % 2 == 0)));
        row.push_back(member("m_bytes", Value(Array{Value(std::uint64_t(i % 256)), Value(std::uint64_t(7))})));
        // Rows 0, 16, 32 and so on get a blob, so one row is enough to have one. Its length varies
        // too: row 16 gets 64 + 16 = 80 bytes, the first being 16 % 13 = 3.
        if (blobs && i % 16 == 0) {
            std::vector<std::uint8_t> data(64 + i % 200);
            for (std::size_t k = 0; k < data.size(); ++k)
                data[k] = static_cast<std::uint8_t>((k * 7 + i) % 13);
            row.push_back(member("m_data", Value(make_bytes(data))));
        }
        list.push_back(Value(std::move(row)));
    }
    Object root;
    root.push_back(member("_class", Value(make_text("CSampleData"))));
    root.push_back(member("m_nothing", Value()));
    // The largest unsigned 64-bit value, which a signed one cannot hold.
    root.push_back(member("m_huge", Value(std::uint64_t(18446744073709551615ULL))));
    // Fits 16 bits only when unsigned, whereas the next member fits them signed.
    root.push_back(member("m_medium", Value(std::uint64_t(40000))));
    root.push_back(member("m_short", Value(std::int64_t(-30000))));
    // Two characters take two UTF-8 bytes each, so the text is four characters but six bytes long.
    root.push_back(member("m_text", Value(make_text("z\xc3\xb3\xc5\x82w"))));
    root.push_back(member("m_rows", Value(std::move(list))));
    return Value(std::move(root));
}

} // namespace cs2_files
