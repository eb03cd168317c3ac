#pragma once
// The player's own sets: GET /dashboard/my-sets (the sets the player built and those the player saved, under the
// filter bar, with the form that names a new set), GET /dashboard/my-sets/cards/{list}/{page} (a batch of either
// list's later cards, which the page's script asks for) and POST /dashboard/my-sets (creates the set and opens it in
// the builder).
#include "core/page/loading.h"
#include "core/state/app_state.h"
#include "core/training/builder_views.h"
#include "web/request.h"
#include "web/response.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace routes::training::my_sets {

// A batch of a list's later cards: the service's page of later_cards_batch sets it is, and how many of them the
// list shows (the last batch stops at most_listed_sets).
struct LaterCards {
    std::uint32_t page = 0;
    std::size_t count = 0;
    friend bool operator==(const LaterCards&, const LaterCards&) = default;
};

// The batches of a list of which the service holds `total`, from service page `first_page` on: 2 for a list whose
// page 1 is sent in place, 1 for one sent whole in batches.
std::vector<LaterCards> later_card_batches(std::uint64_t total, std::uint32_t first_page);

// The batch that is service page `page`; none for a page that holds no card a list shows.
std::optional<LaterCards> later_card_batch(std::uint64_t page);

// The page for the raw query, with the new-set form holding `name` and its messages, answered with `status`.
web::Response my_sets_view(const state::AppState& state, web::page::LoadedPage page, std::string name,
                           ::training::views::FieldMessages errors, unsigned status,
                           std::optional<std::string_view> query);

web::Response my_sets_page(const state::AppState& state, web::Request& request);
// The cards of one batch of later cards as HTML: {list} is "built" or "saved", {page} a later_card_batch page, the
// query the page's own. 404 for another list or page; the service's failures as for a page.
web::Response later_cards(const state::AppState& state, web::Request& request);
web::Response create_set(const state::AppState& state, web::Request& request);

} // namespace routes::training::my_sets
