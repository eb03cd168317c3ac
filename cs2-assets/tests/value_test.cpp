// The KV3 value tree's lookups and readings, which never fail.
#include "cs2-assets/kv3/value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace assets::kv3;

// Wraps the elements in one array value, so `list({})` is an empty array and not a Null value.
Value list(std::initializer_list<Value> values)
{
    return Value(Array(values));
}

TEST(Kv3Value, LookupsFindTheLastMemberAndNeverFail)
{
    // The repeated key "a" stays in the object as two members; a lookup has to answer with the
    // second, 2.
    Value tree(Object{{make_text("a"), Value(std::int64_t(1))},
                      {make_text("a"), Value(std::int64_t(2))},
                      {make_text("n"), Value()}});
    EXPECT_EQ(tree.get("a").as_i64(), 2);
    EXPECT_TRUE(tree.has("a"));
    EXPECT_TRUE(tree.has("n")) << "a member holding Null is there";
    EXPECT_FALSE(tree.has("A"));
    // Comparing addresses shows that a failed lookup hands back the one shared Null object, which
    // is also why the chained lookups below can go on past the first miss.
    EXPECT_EQ(&tree.get("A"), &null_value());
    EXPECT_EQ(&tree.get("x").get("y").get("z"), &null_value());
    for (const Value& other : {list({}), Value(make_text("a")), Value()})
        EXPECT_EQ(&other.get("a"), &null_value());
}

TEST(Kv3Value, NumberAndVectorReadings)
{
    using V3 = std::array<float, 3>;
    EXPECT_EQ(list({Value(std::int64_t(5))}).to_vec3(), (V3{5, 0, 0}));
    // Elements convert in place: true reads as 1, the text has no number and becomes 0, and the 2
    // stays third.
    EXPECT_EQ(list({Value(true), Value(make_text("t")), Value(std::uint64_t(2))}).to_vec3(), (V3{1, 0, 2}));
    EXPECT_EQ(list({Value(1.0), Value(2.0), Value(3.0), Value(4.0)}).to_vec3(), (V3{1, 2, 3}));
    EXPECT_EQ(list({}).to_vec3(), (V3{0, 0, 0}));
    // A lone number is not taken as a one-element list.
    EXPECT_EQ(Value(std::int64_t(3)).to_vec3(), (V3{0, 0, 0}));
    EXPECT_EQ(list({Value(1.0), Value(2.0)}).to_vec4(), (std::array<float, 4>{1, 2, 0, 0}));
    EXPECT_EQ(list({Value(0.1), Value()}).to_f32_list(), (std::vector<float>{0.1f, 0.0f}));

    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Doubles beyond the 64-bit range stop at its ends, where a plain C++ cast would be undefined;
    // NaN reads as 0 and -2.7 drops its fraction towards zero.
    EXPECT_EQ(Value(1e300).as_i64(), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(Value(-1e300).as_i64(), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(Value(nan).as_i64(), 0);
    EXPECT_EQ(Value(-2.7).as_i64(), -2);
    // Unlike a large double, a large unsigned value is not clamped: its bits are kept, so 2^64 - 1
    // reads as -1.
    EXPECT_EQ(Value(std::uint64_t(18446744073709551615ULL)).as_i64(), -1);
    EXPECT_EQ(Value(make_text("1")).as_i64(), std::nullopt);
    EXPECT_EQ(Value(make_text("1")).as_f64(), std::nullopt);
    EXPECT_EQ(Value(make_text("x")).as_text(), "x");
    EXPECT_EQ(Value(std::int64_t(1)).as_text(), std::nullopt);
    EXPECT_TRUE(Value(std::int64_t(1)).as_list().empty());

    // NaN counts as true, while a text is no truth value even when it spells "true".
    EXPECT_TRUE(Value(nan).is_truthy());
    EXPECT_FALSE(Value(make_text("true")).is_truthy());
    EXPECT_FALSE(Value(std::int64_t(0)).is_truthy());
    EXPECT_TRUE(Value(std::uint64_t(3)).is_truthy());
}

TEST(Kv3Value, CopiesShareTexts)
{
    Value tree(Object{{make_text("name"), Value(make_text("shared"))}});
    Value copy = tree;
    // These are the addresses the two Text handles hold, so equality means one stored string, not
    // merely equal characters.
    EXPECT_EQ(copy.get_if<Object>()->front().value.get_if<Text>()->get(),
              tree.get_if<Object>()->front().value.get_if<Text>()->get());
}

} // namespace
