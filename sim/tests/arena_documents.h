/*
 * Puts the documents together as plain text, so a number such as 1e300 stands in them just as it
 * was typed. arena_document wraps a run of members in a small arena with one player spawn,
 * standing_bot and timed_keys supply the nested objects, and arena_documents combines them into
 * named seeds.
 */
#pragma once
// Arena documents as the web service sends them, for the seeds of the fuzz targets that compile bots: standing
// and moving bots, timed keys, a recipe, and extreme but well-formed ones (coordinates of 1e30 and 1e300, key
// times of 1e12 s, thousands of keys, thousands of bots).
#include <string>
#include <utility>
#include <vector>

namespace sim_test {

// `members` is the bare text of one or more members, without braces around it. It must not be
// empty, because the text before it ends in a comma.
inline std::string arena_document(const std::string& members)
{
    return R"({"Id":"a","Map":"de_test","Name":"n","Format":2,"Player":{"Spawns":[{"Id":"s","Pos":{"X":0,"Y":-500,"Z":0}}]},)" +
           members + "}";
}

// `x` is text and not a number, which lets a caller pass 1e300 unchanged; `variant` is the text of
// one whole JSON object.
inline std::string standing_bot(const std::string& id, const std::string& x, const std::string& variant = R"({"Id":"v"})")
{
    return R"({"Id":")" + id + R"(","Pos":{"X":)" + x + R"(,"Y":0,"Z":0},"Variants":[)" + variant + "]}";
}

// `scale` is text set directly behind the key's index: with "e30", key 1 gets an X of 1e30. Times
// are index times step, so four keys with a step of 0.5 end at 1.5.
inline std::string timed_keys(int count, double step, const std::string& scale)
{
    std::string keys;
    for (int i = 0; i < count; ++i) {
        keys += (i ? "," : "") + std::string(R"({"T":)") + std::to_string(i * step) + R"(,"V":{"X":)" +
                std::to_string(i) + scale + R"(,"Y":0,"Z":0}})";
    }
    return R"({"Id":"keys","Timeline":{"Timed":true,"Pos":[)" + keys + "]}}";
}

// (name, document) pairs.
inline std::vector<std::pair<std::string, std::string>> arena_documents()
{
    std::vector<std::pair<std::string, std::string>> out;
    // Brings its own leading comma, so it has to follow another member, here the list of bots.
    const std::string pacing = R"(,"Pacing":{"Order":"Listed"})";
    out.emplace_back("two_bots", arena_document(R"("Bots":[)" + standing_bot("b1", "0") + "," + standing_bot("b2", "100") +
                                                "]" + pacing +
                                                R"(,"Events":[{"When":{"Event":"Start"},"Do":[{"Release":"b1"},{"Release":"b2"}]}])"));
    out.emplace_back("recipe", arena_document(R"("Bots":[)" +
                                              standing_bot("b1", "0", R"({"Id":"wide","Recipe":{"Kind":"Wide","To":{"X":300,"Y":0,"Z":0}}})") +
                                              "]" + pacing));
    out.emplace_back("timed_keys", arena_document(R"("Bots":[)" + standing_bot("b1", "0", timed_keys(4, 0.5, "0")) + "]" + pacing));
    // Has no Timed member, and its tracks do not share their key times: Pitch has a key at 0, Yaw
    // at 1, Pos at 0 and 2.
    out.emplace_back("untimed_keys",
                     arena_document(R"("Bots":[)" +
                                    standing_bot("b1", "0", R"({"Id":"look","Timeline":{"Pitch":[{"T":0,"V":10}],"Yaw":[{"T":1,"V":90}],)"
                                                            R"("Pos":[{"T":0,"V":{"X":0,"Y":0,"Z":0}},{"T":2,"V":{"X":200,"Y":50,"Z":0}}]}})") +
                                    "]" + pacing));
    out.emplace_back("far_1e30", arena_document(R"("Bots":[)" + standing_bot("b1", "1e30", timed_keys(2, 1, "e30")) + "]" + pacing));
    out.emplace_back("far_1e300", arena_document(R"("Bots":[)" + standing_bot("b1", "1e300", timed_keys(2, 1, "e300")) + "]" + pacing));
    out.emplace_back("late_1e12", arena_document(R"("Bots":[)" + standing_bot("b1", "0", timed_keys(3, 1e12, "00")) + "]" + pacing));
    out.emplace_back("many_keys", arena_document(R"("Bots":[)" + standing_bot("b1", "0", timed_keys(3000, 0.1, "")) + "]" + pacing));
    std::string bots;
    // Bots stand 40 units apart along X, so the last one, b1999, is at 79960.
    for (int i = 0; i < 2000; ++i)
        bots += (i ? "," : "") + standing_bot("b" + std::to_string(i), std::to_string(i * 40));
    out.emplace_back("many_bots", arena_document(R"("Bots":[)" + bots + "]" + pacing));
    return out;
}

} // namespace sim_test
