#pragma once
// The view of a zeduva's own page (its facts, the showcase viewer of its pictures, the arena's other zeduvas and
// its throw on the radar), and the views of the showcase viewer block and the radar figure that the training
// pages include.
#include "core/page/page_frame.h"
#include "core/page/sections.h"
#include "core/training/arena_cards.h"
#include "core/training/arena_views.h"
#include "core/training/radar.h"
#include "core/training/sets_views.h"
// Last: the pages' headers above name the showcase's own records as `showcase::`, which inside `training` would
// find this header's namespace once it is declared.
#include "core/training/showcase/viewer.h"

#include "contract/account.h"

#include <optional>
#include <string>
#include <vector>

namespace training::views {

// The showcase viewer block of a page.
struct ShowcaseViewerView {
    const showcase::ShowcaseViewer& viewer;
    const web::page::PageFrame& frame;
};

// A radar with the throws marked on it, and the hint under it.
struct ZeduvaMapView {
    const radar::RadarView& map;
    const web::page::PageFrame& frame;
};

struct ZeduvaPage {
    web::page::PageFrame frame;
    contract::Me me;
    std::string section; // "zeduvas"
    web::page::DashboardSection heading;
    std::string title; // the zeduva's name, else its arena's
    std::optional<showcase::ShowcaseViewer> viewer;
    std::string arena_id;
    std::string zeduva_id;
    std::string map;
    std::optional<std::string> category;
    bool official = false;
    std::string grenade;
    std::string technique;
    std::string click; // the mouse button's text
    std::string arena_name;
    std::string arena_href; // "/dashboard/arenas/<id>", without the link prefix
    std::optional<std::string> note;
    std::vector<cards::ZeduvaRow> others;
    std::optional<radar::RadarView> map_view;
};

} // namespace training::views
