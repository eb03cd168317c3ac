#pragma once
// Fills the web API stand-in with the player's own published sets on one map, so that the community list runs
// over more than one page.
#include "core/launcher/tests/page_server.h"

#include "contract/client/arenas.h"

#include "base/json/value.h"

#include <gtest/gtest.h>

#include <string>

namespace test {

// The stand-in's published arena on de_dust2.
inline constexpr std::string_view dust2_arena = "7d3a4e5f-6c7b-4a8f-ae9d-1c2d3e4f5a6b";

// `count` sets named "Dust drill 01" and on, each holding the dust2 arena, published.
inline void add_community_sets(PageServer& server, int count)
{
    contract::client::RequestContext api;
    api.bearer_token = "marrowfin-dev-token";
    for (int i = 1; i <= count; ++i) {
        base::json::Object document;
        document.insert_or_assign("Name", std::string("Dust drill ") + (i < 10 ? "0" : "") + std::to_string(i));
        document.insert_or_assign("ArenaIds", base::json::Array{base::json::Value(std::string(dust2_arena))});
        auto created = contract::client::arenas::create_set(*server.state().api, api,
                                                            base::json::Value(std::move(document)));
        ASSERT_TRUE(created) << created.error().to_string();
        auto published = contract::client::arenas::publish_set(*server.state().api, api, created->id);
        ASSERT_TRUE(published) << published.error().to_string();
    }
    server.api().clear_log();
}

} // namespace test
