/*
 * Checks three steps on a training set's JSON: dropping members before a body is written,
 * shortening a name, and building the body of a copy from its source. Documents enter as literals
 * through json(), and results leave through text() as a string. The comparisons are therefore
 * exact on member order as well as on values.
 */
#include "core/training/set_body.h"

#include "base/json/parse.h"
#include "base/json/writer.h"

#include <gtest/gtest.h>

namespace {

base::json::Value json(std::string_view text)
{
    auto document = base::json::parse(text);
    EXPECT_TRUE(document.has_value());
    return base::json::read_json_value(document->root()).value();
}

std::string text(const base::json::Value& value)
{
    return base::json::to_text(value).value();
}

TEST(WriteSetBody, DropsTheServiceMembersAndKeepsTheOthersInTheirOrder)
{
    struct Case {
        const char* name;
        const char* document;
        const char* body;
    };
    // Id, Revision, Owner and Mode go at the top level only: the Mode inside Alpha stays, and so
    // does the Id of an object inside an array. Unknown members such as Zeta pass through, and a
    // body that is not an object comes back unchanged.
    const Case cases[] = {
        {"allfive", R"({"Id":"i","Name":"n","Revision":3,"ArenaIds":[],"Owner":"o","Mode":1,"Description":"d"})",
         R"({"Name":"n","ArenaIds":[],"Description":"d"})"},
        {"unknownkept", R"({"Owner":"o","Zeta":1,"Name":"n","Id":"i","Alpha":{"Mode":2},"ArenaIds":["a","b"],"Repeat":2})",
         R"({"Zeta":1,"Name":"n","Alpha":{"Mode":2},"ArenaIds":["a","b"],"Repeat":2})"},
        {"nonetodrop", R"({"Name":"n","ArenaIds":["a"],"Repeat":2})", R"({"Name":"n","ArenaIds":["a"],"Repeat":2})"},
        {"lastmember", R"({"Name":"n","Mode":1})", R"({"Name":"n"})"},
        {"array", R"([1,{"Id":2}])", R"([1,{"Id":2}])"},
        {"null", "null", "null"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(text(routes::training::builder::write_set_body(json(c.document))), c.body);
    }
}

TEST(TrimSetName, TrimmedThenCutTo80Characters)
{
    using routes::training::builder::trim_set_name;
    EXPECT_EQ(trim_set_name(" \tMy set\n "), "My set");
    EXPECT_EQ(trim_set_name("   "), "");
    EXPECT_EQ(trim_set_name(std::string(100, 'x')), std::string(80, 'x'));
    std::string polish;
    // The limit counts characters, not bytes: these 80 letters take 160 bytes and must survive
    // whole, where a cut at 80 bytes would leave 40 of them.
    for (int i = 0; i < 80; ++i)
        polish += "\xC5\x82"; // one character of two bytes
    EXPECT_EQ(trim_set_name(polish), polish);
    // The cut is not trimmed again.
    EXPECT_EQ(trim_set_name(std::string(79, 'x') + " y"), std::string(79, 'x') + " ");
}

TEST(CopyBody, NameArenasAndPlayOptionsOnly)
{
    using routes::training::sets::copy_body;
    using routes::training::sets::source_name;
    // The 3 among the ids and the null Repeat are both left out of the copy, while the two false
    // flags are kept because false is a value. The source has Endless before RandomOrder, and the
    // copy writes them the other way round, so its order is its own.
    auto source = json(R"({"Id":"i","Name":"  Retakes ","Description":"d","ArenaIds":["a",3,"b"],"Repeat":null,)"
                       R"("Endless":false,"RandomOrder":false,"Owner":"o","Mode":2,"Revision":4})");
    EXPECT_EQ(source_name(source), "Retakes");
    EXPECT_EQ(text(copy_body(source, "Retakes (copy)")),
              R"j({"Name":"Retakes (copy)","ArenaIds":["a","b"],"RandomOrder":false,"Endless":false})j");
    // The copy starts without the source's description, whatever its form.
    EXPECT_EQ(text(copy_body(json(R"({"Description":"  two\nlines "})"), "x")), R"({"Name":"x","ArenaIds":[]})");
    EXPECT_EQ(text(copy_body(json(R"({"Description":7})"), "x")), R"({"Name":"x","ArenaIds":[]})");
    // The copy's name comes from the argument alone, so a source Name that is a number does no
    // harm.
    EXPECT_EQ(text(copy_body(json(R"({"Name":5,"AutoSkipAfter":2})"), "x")),
              R"({"Name":"x","ArenaIds":[],"AutoSkipAfter":2})");
    EXPECT_EQ(source_name(json(R"({"Name":5})")), "");
    // A source that is not an object still gives a complete body, with an empty arena list.
    EXPECT_EQ(text(copy_body(json("[1]"), "x")), R"({"Name":"x","ArenaIds":[]})");
}

} // namespace
