#pragma once
// The view of the benchmark page: a dashboard-like layout around a table of rows.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace bench_views {

struct NavItem {
    std::string slug;
    std::string label;
    std::optional<std::string> badge;
};

struct Row {
    std::string id;
    std::string name;
    std::string author;
    std::int64_t plays = 0;
    double rating = 0;
    bool published = false;
    std::vector<std::string> tags;
};

struct TagView {
    const std::string& text;
};

struct ListPage {
    std::string language;
    std::string title;
    std::string section;
    std::string current_path;
    std::vector<NavItem> nav;
    std::vector<Row> rows;
};

} // namespace bench_views
