#pragma once
// Answers of GET "v1/me/teams" as large as a test asks: teams of any number of members, each member with an id and a
// name of its own, the first one the owner.
#include <cstddef>
#include <cstdio>
#include <string>

namespace contract::testing {

// The id of member `index` of team `team`: every member of every team has its own.
inline std::string member_id(std::size_t team, std::size_t index)
{
    char id[40];
    std::snprintf(id, sizeof id, "%08zx-0000-4000-8000-%012zx", team, index);
    return id;
}

// A member as the service sends it: 160 bytes or so, as the service's own members are.
inline std::string team_member(std::size_t team, std::size_t index)
{
    return R"({"user_id":")" + member_id(team, index) + R"(","display_name":"Player )" + std::to_string(index) +
           R"(","avatar_url":null,"role":"player","owner":)" + (index == 0 ? "true" : "false") +
           R"(,"joined_at":"2025-03-05T12:00:00Z"})";
}

// One team of `members` members, the signed-in player its owner when `i_own`.
inline std::string team_object(std::size_t team, std::size_t members, bool i_own = true)
{
    std::string text = R"({"id":")" + member_id(team, 0xffff) + R"(","name":"Team )" + std::to_string(team) +
                       R"(","my_role":"coach","i_own":)" + (i_own ? "true" : "false") + R"(,"members":[)";
    for (std::size_t i = 0; i < members; ++i) {
        if (i != 0)
            text += ',';
        text += team_member(team, i);
    }
    return text + R"(],"invite_code":"Xk3_pQ9-aB7cD2eF","library":{"arenas":3,"sets":2}})";
}

// The answer with `teams` teams of `members` members each.
inline std::string teams_answer(std::size_t teams, std::size_t members)
{
    std::string text = R"({"teams":[)";
    for (std::size_t t = 0; t < teams; ++t) {
        if (t != 0)
            text += ',';
        text += team_object(t, members);
    }
    return text + "]}";
}

} // namespace contract::testing
