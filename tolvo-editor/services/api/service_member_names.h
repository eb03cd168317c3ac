#pragma once
// The names of the members of an arena that the web service keeps itself (see service_members.h).
#include <array>
#include <string_view>

namespace editor::api {

inline constexpr std::array<std::string_view, 3> service_member_names{"Revision", "Owner", "RulesRevision"};

} // namespace editor::api
