/*
 * Checks that plain and grenade point rows are read from JSON arrays and written back as full
 * rows. Each table entry goes through reread, which parses the text, hands the root to the chosen
 * reader and returns either the rewritten row or the error text, so one string comparison covers
 * both success and refusal. Sides and kinds may come in as numbers but go out as names.
 */
#include "replay/point_rows.h"

#include "base/json/parse.h"
#include "base/json/writer.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using namespace replay;

// A row as read and written back, or the error of its reading.
template <typename Reader> std::string reread(Reader reader, std::string_view text)
{
    // Only the reader's error is turned into text, so each input has to be well-formed JSON.
    auto document = base::json::parse(text).value();
    auto row = reader(document.root());
    if (!row)
        return row.error().to_string();
    base::json::Writer out;
    write_json(out, *row);
    return std::move(out).finish().value();
}

struct RowCase {
    const char* name;
    bool grenade;
    std::string_view input;
    std::string_view shown;
};

// Wrong length, wrong type and out-of-range values share this text.
constexpr std::string_view neither = "data did not match any variant of untagged enum Row";

const RowCase row_cases[] = {
    { "Full", false, R"([-1450,782,96,"t",7,48213])", R"([-1450,782,96,"t",7,48213])" },
    { "WithoutTick", false, R"([-1450,782,96,"t",7])", R"([-1450,782,96,"t",7,0])" },
    { "SideByNumber", false, "[1,2,3,1,7,8]", R"([1,2,3,"t",7,8])" },
    { "SideAsObjectIsNoSide", false, R"([1,2,3,{"ct":null},7,8])", neither },
    { "MinusZeroIsZero", false, R"([-0,2,3,-0,-0,-0])", R"([0,2,3,"ct",0,0])" },
    { "FourElements", false, R"([1,2,3,"t"])", neither },
    { "SevenElements", false, R"([1,2,3,"t",7,8,9])", neither },
    { "SideInUpperCase", false, R"([1,2,3,"CT",7,8])", neither },
    { "SideNumberTooLarge", false, "[1,2,3,2,7,8]", neither },
    { "FractionalTickIsNoShortRow", false, R"([1,2,3,"t",7,8.5])", neither },
    { "CoordinateBeyondI32", false, R"([2147483648,2,3,"t",7,8])", neither },
    { "NotAnArray", false, R"({"x":1})", neither },
    { "GrenadeFull", true, R"(["smoke",-2011,1305,160,"ct",12,91522])", R"(["smoke",-2011,1305,160,"ct",12,91522])" },
    { "GrenadeWithoutTick", true, R"(["decoy",1,2,3,"t",4])", R"(["decoy",1,2,3,"t",4,0])" },
    { "GrenadeKindByNumber", true, R"([0,1,2,3,"t",4,5])", R"(["smoke",1,2,3,"t",4,5])" },
    { "GrenadeKindAsObjectIsNoKind", true, R"([{"smoke":null},1,2,3,"t",4,5])", neither },
    { "GrenadeKindNumberTooLarge", true, R"([5,1,2,3,"t",4,5])", neither },
    { "GrenadeOfFiveElements", true, R"(["he",1,2,3,"t"])", neither },
};

class PointRows : public testing::TestWithParam<RowCase> { };

TEST_P(PointRows, ReadInEitherFormAndWrittenInFull)
{
    const RowCase& c = GetParam();
    std::string shown = c.grenade ? reread(read_grenade_point_row, c.input) : reread(read_point_row, c.input);
    EXPECT_EQ(shown, c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Replay, PointRows, testing::ValuesIn(row_cases), [](const auto& info) { return std::string(info.param.name); });

} // namespace
