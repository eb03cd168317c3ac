#include "core/matches/list_chunks.h"

#include "core/matches/index.h"
#include "core/matches/templates/list_row.h"

#include "html/render.h"

#include "base/json/writer.h"
#include "base/uuid.h"

#include <algorithm>
#include <utility>

matches::RowRange matches::first_chunk(const MatchRows& rows)
{
    return {rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(std::min(rows.size(), rows_per_chunk))};
}

std::vector<matches::RowRange> matches::later_chunks(const MatchRows& rows)
{
    std::vector<RowRange> chunks;
    for (std::size_t at = rows_per_chunk; at < rows.size(); at += rows_per_chunk) {
        const auto from = rows.begin() + static_cast<std::ptrdiff_t>(at);
        chunks.push_back({from, from + static_cast<std::ptrdiff_t>(std::min(rows_per_chunk, rows.size() - at))});
    }
    return chunks;
}

std::string matches::chunk_keys(RowRange rows)
{
    std::string keys;
    for (const MatchRow& row : rows) {
        if (!keys.empty())
            keys += ',';
        keys += row.key;
    }
    return keys;
}

namespace {

// A row's key as the list writes it: the library's id, or a reported match's id in its one written form.
bool is_row_key(std::string_view text)
{
    if (matches::is_match_id(text))
        return true;
    auto id = base::Uuid::parse(text);
    return id && id->to_string() == text;
}

} // namespace

std::optional<std::vector<std::string>> matches::read_chunk_keys(std::string_view text)
{
    std::vector<std::string> keys;
    for (std::size_t at = 0;;) {
        const std::size_t end = std::min(text.find(',', at), text.size());
        const std::string_view key = text.substr(at, end - at);
        if (!is_row_key(key) || keys.size() == rows_per_chunk ||
            std::find(keys.begin(), keys.end(), key) != keys.end())
            return std::nullopt;
        keys.emplace_back(key);
        if (end == text.size())
            return keys;
        at = end + 1;
    }
}

matches::BuiltList matches::built_list(std::string language, std::string filter, std::uint64_t revision,
                                       MatchListView view, std::uint64_t begun)
{
    return BuiltList{std::move(language), std::move(filter), revision, std::move(view), begun, {}};
}

bool matches::keep_built_list(std::shared_ptr<const BuiltList>& kept, std::shared_ptr<const BuiltList> built)
{
    if (kept && kept->begun > built->begun)
        return false;
    kept = std::move(built);
    return true;
}

bool matches::builds(const BuiltList& built, std::string_view language, std::string_view filter,
                     std::uint64_t revision)
{
    return built.revision == revision && built.language == language && built.filter == filter;
}

std::optional<std::string> matches::chunk_answer(const BuiltList& built, const std::vector<std::string>& keys,
                                                 const std::string& prefix, const std::string& back_path)
{
    html::HtmlOut out;
    // A row's markup takes about a kilobyte: room for the chunk at once rather than by doubling.
    out.reserve_more(keys.size() * 1536);
    std::vector<const std::string*> missing;
    for (const std::string& key : keys) {
        const std::optional<std::size_t> at = built.view.rows.find(key);
        if (!at) {
            missing.push_back(&key);
            continue;
        }
        templates::render_list_row(ListRowView{built.view.rows[*at], built.view.texts, prefix, back_path}, out);
        if (out.failed())
            return std::nullopt;
    }
    base::json::Writer writer;
    writer.begin_object();
    writer.key("rows").string(std::move(out).take_text());
    writer.key("missing").begin_array();
    for (const std::string* key : missing)
        writer.string(*key);
    writer.end_array();
    writer.end_object();
    auto text = std::move(writer).finish();
    if (!text)
        return std::nullopt;
    return std::move(*text);
}
