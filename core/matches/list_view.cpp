#include "core/matches/list_view.h"
#include "core/matches/opening.h"

#include "core/cards/map_label.h"
#include "core/text/format_size.h"

#include "web/safe_back_path.h"

#include "base/ascii.h"
#include "base/run_digest.h"
#include "base/decimal.h"
#include "base/white_space.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <variant>
#include <utility>

namespace {

using i18n::localizer::text;
using matches::MatchRow;
using matches::join::ListRow;
using matches::join::PlayedMatch;
namespace download = matches::download;

constexpr std::string_view dot = " \u00b7 ";

struct Look {
    std::string_view word;
    std::string_view icon;
    std::string_view tone;
};

constexpr Look queued_look{"queued", "dots", "wait"};
constexpr Look reading_look{"reading", "dots", "wait"};
constexpr Look ready_look{"ready", "check", "ok"};
constexpr Look gone_look{"gone", "gone", "off"};
constexpr Look not_yours_look{"not_yours", "not-yours", "off"};
constexpr Look failed_look{"failed", "alert", "bad"};
constexpr Look no_demo_look{"no_demo", "download", "wait"};
constexpr Look resolving_look{"resolving", "dots", "wait"};
constexpr Look downloading_look{"downloading", "dots", "wait"};
constexpr Look checking_look{"checking", "dots", "wait"};
constexpr Look source_gone_look{"source_gone", "gone", "off"};
constexpr Look stopped_look{"download_stopped", "alert", "bad"};
constexpr Look damaged_look{"download_damaged", "alert", "bad"};

void set_look(MatchRow& row, const Look& look)
{
    row.state_word = look.word;
    row.icon = look.icon;
    row.tone = look.tone;
}

std::string score_text(const std::array<std::uint32_t, 2>& score)
{
    return std::to_string(score[0]) + "\u2013" + std::to_string(score[1]);
}

std::optional<std::string> kda_text(const std::optional<std::uint32_t>& kills, const std::optional<std::uint32_t>& deaths,
                                    const std::optional<std::uint32_t>& assists)
{
    if (!kills || !deaths || !assists)
        return std::nullopt;
    return std::to_string(*kills) + " / " + std::to_string(*deaths) + " / " + std::to_string(*assists);
}

i18n::Instant instant_of(const base::Timestamp& time)
{
    return i18n::Instant(std::chrono::duration_cast<std::chrono::milliseconds>(time.seconds().time_since_epoch()));
}

// Hour and minute in the computer's time zone.
std::string clock_text(const base::Timestamp& time)
{
    std::time_t seconds = static_cast<std::time_t>(time.seconds().time_since_epoch().count());
    std::tm local{};
    if (!::localtime_r(&seconds, &local))
        return "00:00";
    char out[8];
    std::strftime(out, sizeof out, "%H:%M", &local);
    return out;
}

// The same for the times of a list, which asks the zone once a day of UTC: a zone's offset changes at most once in a
// day, so a day whose two ends have one offset has it throughout, and a day whose ends differ is asked time by time.
class ListClock {
public:
    std::string text(const base::Timestamp& time)
    {
        const std::int64_t seconds = time.seconds().time_since_epoch().count();
        const std::int64_t day = seconds / 86400 - (seconds % 86400 < 0);
        if (!day_ || *day_ != day) {
            day_ = day;
            offset_ = steady_offset(day);
        }
        if (!offset_)
            return clock_text(time);
        const std::int64_t local = seconds + *offset_;
        const std::int64_t minute_of_day = (local % 86400 + 86400) % 86400 / 60;
        char out[8];
        std::snprintf(out, sizeof out, "%02d:%02d", static_cast<int>(minute_of_day / 60),
                      static_cast<int>(minute_of_day % 60));
        return out;
    }

private:
    static std::optional<std::int64_t> steady_offset(std::int64_t day)
    {
        std::tm first{};
        std::tm last{};
        const auto start = static_cast<std::time_t>(day * 86400);
        const std::time_t end = start + 86399;
        if (!::localtime_r(&start, &first) || !::localtime_r(&end, &last) || first.tm_gmtoff != last.tm_gmtoff)
            return std::nullopt;
        return first.tm_gmtoff;
    }

    std::optional<std::int64_t> day_;
    std::optional<std::int64_t> offset_;
};

// The texts that rows share, each formatted once per list: a list of thousands says "Ready" and "Won" thousands of
// times over, and its rounds and demo sizes are few.
class RowWords {
public:
    explicit RowWords(const i18n::Localizer& localizer) : localizer_(localizer) {}
    // For rows made again: the maps' titles and pictures are those the list's rows were made with.
    RowWords(const i18n::Localizer& localizer, const matches::RowMaker& maker) : localizer_(localizer), frozen_(&maker) {}

    ListClock clock;

    const std::string& text(std::string_view id)
    {
        return made(id, 0, [&] { return i18n::localizer::text(localizer_, id); });
    }

    // "21 kills", "14 deaths", "6 assists": `id` is one of the three.
    const std::string& counted(std::string_view id, std::uint32_t count)
    {
        return made(id, count, [&] {
            return i18n::localizer::text_with_numbers(localizer_, id, {{"count", static_cast<double>(count)}});
        });
    }

    const std::string& rounds(std::uint32_t count)
    {
        return made("matches-rounds", count, [&] {
            return i18n::localizer::text_with_numbers(localizer_, "matches-rounds",
                                                      {{"count", static_cast<double>(count)}});
        });
    }

    // A map's picture by its id, asked once a list.
    const std::optional<std::string>& art(const matches::MapArt& lookup, const std::string& map)
    {
        if (frozen_) {
            static const std::optional<std::string> none;
            auto at = frozen_->arts.find(map);
            return at == frozen_->arts.end() ? none : at->second;
        }
        auto at = arts_.find(map);
        if (at == arts_.end())
            at = arts_.emplace(map, lookup(map)).first;
        return at->second;
    }

    // A map's title by its id: the list's rows name a handful of maps.
    const std::string& map_title(std::span<const contract::MapFilter> maps, const std::string& map)
    {
        if (frozen_) {
            if (auto at = frozen_->map_titles.find(map); at != frozen_->map_titles.end())
                return at->second;
        }
        auto at = map_titles_.find(map);
        if (at == map_titles_.end())
            at = map_titles_.emplace(map, training::map_label(maps, map)).first;
        return at->second;
    }

    const std::string& kept(std::uint64_t bytes)
    {
        return made("matches-demo-kept", bytes, [&] {
            return i18n::localizer::text_with_args(localizer_, "matches-demo-kept",
                                                   {{"size", matches::format_size(localizer_, bytes)}});
        });
    }

    // The maps' titles and pictures as looked up, for the list to make its rows again with.
    std::unordered_map<std::string, std::string> take_map_titles() { return std::move(map_titles_); }
    std::unordered_map<std::string, std::optional<std::string>> take_arts() { return std::move(arts_); }

private:
    template <typename Make> const std::string& made(std::string_view id, std::uint64_t number, Make make)
    {
        key_.assign(id);
        key_ += '/';
        key_ += std::to_string(number);
        auto at = made_.find(key_);
        if (at == made_.end())
            at = made_.emplace(key_, make()).first;
        return at->second;
    }

    const i18n::Localizer& localizer_;
    const matches::RowMaker* frozen_ = nullptr;
    std::string key_;
    std::unordered_map<std::string, std::string> made_;
    std::unordered_map<std::string, std::string> map_titles_;
    std::unordered_map<std::string, std::optional<std::string>> arts_;
};

// The kills, deaths and assists as the row shows them ("21 / 14 / 6") and in words, when all three are known.
void set_kda(MatchRow& row, const std::optional<std::uint32_t>& kills, const std::optional<std::uint32_t>& deaths,
             const std::optional<std::uint32_t>& assists, RowWords& words)
{
    row.kda = kda_text(kills, deaths, assists);
    if (row.kda)
        row.kda_said = words.counted("matches-kda-kills", *kills) + ", " + words.counted("matches-kda-deaths", *deaths) +
                       ", " + words.counted("matches-kda-assists", *assists);
    else
        row.kda_said.reset();
}

// The result of a match known from the service alone. A draw stands only with an even score; one whose score is
// missing or uneven contradicts itself and shows neither result nor score. A match without a result shows its score.
void played_result(MatchRow& row, const PlayedMatch& played, RowWords& words)
{
    if (played.result) {
        switch (*played.result) {
        case contract::MatchResult::win:
            row.result_kind = "won";
            row.result_label = words.text("matches-result-won");
            break;
        case contract::MatchResult::loss:
            row.result_kind = "lost";
            row.result_label = words.text("matches-result-lost");
            break;
        case contract::MatchResult::draw:
            if (!played.score || (*played.score)[0] != (*played.score)[1])
                return;
            row.result_kind = "draw";
            row.result_label = words.text("matches-result-draw");
            break;
        }
    }
    if (played.score)
        row.score = score_text(*played.score);
}

std::string map_title(const matches::RowContext& context, const std::string& map)
{
    return training::map_label(context.maps, map);
}

// Whether a demo that shows the player is of another match than the service's record: another map, or another
// score, where both say one.
bool is_other_match(const matches::Entry& entry, const PlayedMatch& played)
{
    // The service may write a map's name in capitals; the demo's is the game's own lower-case name.
    bool other_map = entry.map && played.map && base::ascii_lower(*entry.map) != base::ascii_lower(*played.map);
    bool other_score = entry.score && played.score && *entry.score != *played.score;
    return other_map || other_score;
}

// The map an entry's row shows: the demo's; while the demo is not read and does not say it, the service's where its
// text names a map in a map's own form.
const std::optional<std::string>& entry_row_map(const matches::Entry& entry,
                                                const matches::join::Boxed<PlayedMatch>& played)
{
    if (entry.state != matches::State::ready && played && !entry.map && played->map &&
        matches::is_map_name(*played->map))
        return played->map;
    return entry.map;
}

void entry_row(MatchRow& row, const matches::Entry& entry, const matches::join::Boxed<PlayedMatch>& played,
               const matches::RowContext& context, RowWords& words)
{
    row.id = entry.id;
    bool ready = entry.state == matches::State::ready;
    // Only a read demo has a replay: a queued, reading or failed one would open on "This demo cannot be read".
    row.replays = ready;
    switch (entry.state) {
    case matches::State::queued:
        set_look(row, queued_look);
        row.state_label = words.text("matches-state-queued");
        row.detail = words.text(matches::read_again_damaged(entry) ? "matches-note-damaged" : "matches-note-queued");
        break;
    case matches::State::reading: {
        set_look(row, reading_look);
        bool copying = context.current_read && context.current_read->id == entry.id && context.current_read->copying;
        row.state_label = words.text(copying ? "matches-state-copying" : "matches-state-reading");
        row.detail = words.text(matches::read_again_damaged(entry) ? "matches-note-damaged" : "matches-note-reading");
        break;
    }
    case matches::State::failed:
        set_look(row, failed_look);
        row.state_label = words.text("matches-state-failed");
        row.detail = words.text(matches::failure_id(entry.error));
        break;
    case matches::State::ready:
        if (!entry.mine) {
            set_look(row, not_yours_look);
            row.state_label = words.text("matches-state-not-yours");
            // The service says the player played this match, the demo says not: the row shows the demo, and says
            // that it disagrees with the service's record rather than let it pass for the player's own.
            row.detail = words.text(played ? "matches-note-not-yours-reported" : "matches-note-not-yours");
            row.result_kind = "teams";
        } else if (entry.demo.gone) {
            set_look(row, gone_look);
            row.state_label = words.text("matches-state-gone");
            row.detail = words.text("matches-note-gone");
        } else {
            set_look(row, ready_look);
            row.state_label = words.text("matches-state-ready");
            const std::string& demo =
                entry.demo.ours ? words.kept(entry.demo.bytes) : words.text("matches-demo-in-place");
            // A demo of another match than the service's record of it (another map or score): the row shows the
            // demo, and says that it does not agree with the record it stands beside.
            if (played && is_other_match(entry, *played))
                row.detail = words.text("matches-note-other-match");
            else
                row.detail = words.rounds(entry.rounds.value_or(0)) + std::string(dot) + demo;
        }
        break;
    }
    if (ready) {
        if (row.result_kind.empty()) {
            row.result_kind = entry.won ? (*entry.won ? "won" : "lost") : "draw";
            row.result_label = words.text(entry.won ? (*entry.won ? "matches-result-won" : "matches-result-lost")
                                                         : "matches-result-draw");
        }
        if (entry.score)
            row.score = score_text(*entry.score);
        set_kda(row, entry.kills, entry.deaths, entry.assists, words);
    } else if (played) {
        // While the demo is not read, what the service knows of the match stands in.
        played_result(row, *played, words);
        set_kda(row, played->kills, played->deaths, played->assists, words);
    }
    row.map = entry_row_map(entry, played);
    row.map_label = row.map ? words.map_title(context.maps, *row.map) : entry.name;
    if (row.map)
        row.file_name = entry.name;
}

bool is_partial_failure(const download::DownloadError& error)
{
    return std::holds_alternative<download::Cancelled>(error) || std::holds_alternative<download::Throttled>(error) ||
           std::holds_alternative<download::Unavailable>(error) || std::holds_alternative<download::Slow>(error);
}

// Why a download stopped, in the player's terms; the log keeps the technical text.
std::optional<std::string_view> stopped_reason_id(const download::DownloadError& error)
{
    if (std::holds_alternative<download::Stopped>(error))
        return "matches-note-download-stopped-connection";
    if (std::holds_alternative<download::TooLarge>(error))
        return "matches-note-download-stopped-too-large";
    if (std::holds_alternative<download::Io>(error))
        return "matches-note-download-stopped-disk";
    return std::nullopt;
}

void set_action(MatchRow& row, std::string_view action, const i18n::Localizer& localizer)
{
    row.download_action = action;
    if (action == "start")
        row.download_label = text(localizer, "matches-download");
    else if (action == "again")
        row.download_label = text(localizer, "matches-download-again");
    else if (action == "resume")
        row.download_label = text(localizer, "matches-download-resume");
}

// The download part of a reported Valve match with a known demo state: the first case that applies decides.
void download_row(MatchRow& row, const PlayedMatch& played, const matches::RowContext& context)
{
    const i18n::Localizer& localizer = *context.localizer;
    const matches::DownloadsView& downloads = context.downloads;
    row.download_match = played.id.to_string();
    row.percent_label = i18n::localizer::text_with_args(localizer, "matches-state-downloading",
                                                        {{"percent", "{percent}"}});
    row.size_label = i18n::localizer::text_with_args(localizer, "matches-state-downloading-size", {{"size", "{size}"}});

    if (downloads.current && downloads.current->match == played.id) {
        const download::Progress& now = *downloads.current;
        row.detail.clear();
        row.console_line.reset();
        switch (now.phase) {
        case download::Phase::resolving:
            set_look(row, resolving_look);
            // Asked and not answered: the player sees that the download waits on Valve's host, not on us.
            row.state_label = text(localizer, now.waiting_for_host ? "matches-state-waiting-host"
                                                                   : "matches-state-resolving");
            row.can_cancel = true;
            return;
        case download::Phase::downloading:
            set_look(row, downloading_look);
            if (now.total && *now.total != 0) {
                auto percent = std::min<unsigned __int128>(
                    static_cast<unsigned __int128>(now.received) * 100 / *now.total, 100);
                row.state_label = i18n::localizer::text_with_numbers(
                    localizer, "matches-state-downloading", {{"percent", static_cast<double>(percent)}});
            } else {
                row.state_label = i18n::localizer::text_with_args(
                    localizer, "matches-state-downloading-size",
                    {{"size", matches::format_size(localizer, now.received)}});
            }
            row.live_label = true;
            row.can_cancel = true;
            return;
        case download::Phase::checking:
            set_look(row, checking_look);
            row.state_label = text(localizer, "matches-state-checking");
            return;
        }
    }
    if (downloads.queued.contains(played.id)) {
        set_look(row, resolving_look);
        row.state_label = text(localizer, "matches-state-resolving");
        row.detail.clear();
        row.can_cancel = true;
        return;
    }
    auto failure_at = downloads.failures.find(played.id);
    const download::DownloadError* failure = failure_at == downloads.failures.end() ? nullptr : &failure_at->second;
    // A download the player cancelled did not fail: it stopped where they asked.
    row.download_failed = failure && !std::holds_alternative<download::Cancelled>(*failure);
    if (downloads.gone.contains(played.source_match_id) || played.demo_state == contract::MatchDemoState::gone ||
        (failure && std::holds_alternative<download::Gone>(*failure))) {
        set_look(row, source_gone_look);
        row.state_label = text(localizer, "matches-state-source-gone");
        row.detail = text(localizer, "matches-note-source-gone-valve");
        row.can_pick = true;
        return;
    }
    if (failure && std::holds_alternative<download::Damaged>(*failure)) {
        set_look(row, damaged_look);
        row.state_label = text(localizer, "matches-state-download-damaged");
        row.detail.clear();
        set_action(row, "again", localizer);
        return;
    }
    auto partial_at = downloads.partials.find(played.source_match_id);
    const download::files::PartialProgress* partial =
        partial_at == downloads.partials.end() ? nullptr : &partial_at->second;
    if (failure && !partial) {
        if (const auto* throttled = std::get_if<download::Throttled>(failure)) {
            row.detail = text(localizer, throttled->code == "demo.player_quota" ? "matches-note-download-quota"
                                                                                 : "matches-note-download-busy");
            return;
        }
        if (std::holds_alternative<download::Unavailable>(*failure)) {
            row.detail = text(localizer, "matches-note-download-unavailable");
            return;
        }
        if (std::holds_alternative<download::Slow>(*failure)) {
            row.detail = text(localizer, "matches-note-resolving-long");
            set_action(row, "start", localizer);
            return;
        }
    }
    if (partial && (!failure || is_partial_failure(*failure))) {
        set_look(row, stopped_look);
        row.state_label = text(localizer, "matches-state-download-stopped");
        // "0 MB of 4 MB kept" would tell of bytes the side file does not hold.
        row.detail.clear();
        if (partial->total && partial->received != 0)
            row.detail = i18n::localizer::text_with_args(
                localizer, "matches-note-download-kept",
                {{"received", matches::format_size(localizer, partial->received)},
                 {"total", matches::format_size(localizer, *partial->total)}});
        set_action(row, "resume", localizer);
        row.can_cancel = true;
        return;
    }
    if (failure) {
        set_look(row, stopped_look);
        row.state_label = text(localizer, "matches-state-download-stopped");
        row.detail.clear();
        if (auto reason = stopped_reason_id(*failure))
            row.detail = text(localizer, *reason);
        set_action(row, "again", localizer);
        return;
    }
    switch (*played.demo_state) {
    case contract::MatchDemoState::unavailable:
        row.detail = text(localizer, "matches-note-download-unavailable");
        return;
    case contract::MatchDemoState::throttled:
        row.detail = text(localizer, "matches-note-download-busy");
        return;
    default:
        row.detail = text(localizer, "matches-note-valve-keeps");
        set_action(row, "start", localizer);
        return;
    }
}

void played_row(MatchRow& row, const PlayedMatch& played, const matches::RowContext& context, RowWords& words)
{
    played_result(row, played, words);
    set_kda(row, played.kills, played.deaths, played.assists, words);
    if (played.map && matches::is_map_name(*played.map))
        row.map = played.map;
    row.map_label = row.map ? words.map_title(context.maps, *row.map) : words.text("matches-unknown");
    if (played.source == replay::Source::faceit && played.room_url && played.room_url->starts_with("https://"))
        row.room_url = played.room_url;
    if (played.source == replay::Source::valve)
        row.console_line = matches::console_line(played.share_code);
    set_look(row, no_demo_look);
    row.state_label = words.text("matches-state-no-demo");
    if (played.source == replay::Source::valve)
        row.detail = words.text("matches-note-no-demo-valve");
    else
        row.detail = words.text(context.takes_downloads ? "matches-note-no-demo-faceit"
                                                             : "matches-note-no-demo-faceit-drop");
    if (played.source == replay::Source::valve && played.demo_state &&
        *played.demo_state != contract::MatchDemoState::unknown)
        download_row(row, played, context);
}

bool is_share_group(std::string_view group)
{
    return group.size() == 5 && std::all_of(group.begin(), group.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
           });
}

// Counts every match of the list and every ready entry, whatever the filters let through.
std::string summary_text(const i18n::Localizer& localizer, const std::vector<const ListRow*>& rows,
                         const matches::LibraryStatus& status, const base::Timestamp& now)
{
    std::size_t ready = std::count_if(rows.begin(), rows.end(), [](const ListRow* row) {
        return row->entry && row->entry->state == matches::State::ready;
    });
    std::string out = i18n::localizer::text_with_numbers(localizer, "matches-count",
                                                         {{"count", static_cast<double>(rows.size())}});
    out += dot;
    out += i18n::localizer::text_with_numbers(localizer, "matches-count-ready", {{"count", static_cast<double>(ready)}});
    if (status.last_scan) {
        auto seconds = std::max<std::int64_t>((now.seconds() - status.last_scan->seconds()).count(), 0);
        out += dot;
        if (seconds <= 59)
            out += text(localizer, "matches-checked-now");
        else if (seconds < 3600)
            out += i18n::localizer::text_with_numbers(localizer, "matches-checked-minutes",
                                                      {{"count", static_cast<double>(seconds / 60)}});
        else
            out += i18n::localizer::text_with_numbers(localizer, "matches-checked-hours",
                                                      {{"count", static_cast<double>(seconds / 3600)}});
    }
    return out;
}

std::vector<matches::MapFilterRow> source_chips(const i18n::Localizer& localizer, const matches::ListFilter& filter)
{
    std::vector<matches::MapFilterRow> chips;
    chips.push_back({text(localizer, "matches-source-all"), matches::encode_filter_query({std::nullopt, filter.map}),
                     !filter.source});
    for (replay::Source source : {replay::Source::faceit, replay::Source::valve, replay::Source::other})
        chips.push_back({matches::source_label(localizer, source), matches::encode_filter_query({source, filter.map}),
                         filter.source == source});
    return chips;
}

std::vector<matches::MapFilterRow> map_chips(const matches::RowContext& context, const matches::ListFilter& filter,
                                             const std::vector<const ListRow*>& rows)
{
    // A library of thousands of rows names a few dozen maps: each is looked at once.
    std::unordered_set<std::string_view> seen;
    std::vector<std::string> ids;
    for (const ListRow* row : rows) {
        const auto& map = matches::join::row_map(*row);
        if (map && seen.insert(*map).second && matches::is_map_name(*map))
            ids.push_back(*map);
    }
    if (!filter.map.empty())
        ids.push_back(filter.map);
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    std::vector<matches::MapChoice> choices;
    choices.reserve(ids.size());
    for (std::string& id : ids) {
        std::string label = map_title(context, id);
        choices.push_back({std::move(id), std::move(label)});
    }
    std::sort(choices.begin(), choices.end(), [](const matches::MapChoice& a, const matches::MapChoice& b) {
        return std::tie(a.label, a.map) < std::tie(b.label, b.map);
    });
    std::vector<matches::MapFilterRow> chips;
    chips.push_back({text(*context.localizer, "matches-map-all"), matches::encode_filter_query({filter.source, ""}),
                     filter.map.empty()});
    matches::map_filter_rows(std::move(choices), filter, chips);
    return chips;
}

std::optional<std::string> progress_text(const i18n::Localizer& localizer, const matches::LibraryStatus& status,
                                         bool picking)
{
    if (status.current) {
        // The demos read before this one in the run, this one, and those still waiting.
        std::uint64_t number = std::max<std::uint64_t>(status.current->number, 1);
        std::string place = i18n::localizer::format_number(localizer, static_cast<std::int64_t>(number));
        std::string total = i18n::localizer::format_number(localizer, static_cast<std::int64_t>(number + status.queued));
        return i18n::localizer::text_with_args(
            localizer, status.current->copying ? "matches-progress-copying" : "matches-progress-reading",
            {{"name", status.current->name}, {"number", place}, {"total", total}});
    }
    if (status.queued > 0)
        return i18n::localizer::text_with_numbers(localizer, "matches-progress-queued",
                                                  {{"count", static_cast<double>(status.queued)}});
    if (picking)
        return text(localizer, "matches-progress-picking");
    return std::nullopt;
}

} // namespace

std::string matches::source_label(const i18n::Localizer& localizer, replay::Source source)
{
    switch (source) {
    case replay::Source::faceit:
        return "FACEIT";
    case replay::Source::valve:
        return "Valve";
    case replay::Source::other:
        break;
    }
    return text(localizer, "matches-source-other");
}

namespace {

std::string list_date_line(const i18n::Localizer& localizer, const ListRow& row, ListClock& clock)
{
    // A match the service knows by its day alone says that day, also beside a demo: a demo's file time is when
    // the file was made (a Valve demo's is its download), not when the match was played.
    if (row.played && !row.played->played_at_exact)
        return i18n::localizer::text_with_args(
            localizer, "matches-found-on",
            {{"date", i18n::localizer::format_date(localizer, instant_of(row.played->played_at))}});
    const base::Timestamp* moment = row.played ? &row.played->played_at : row.entry ? &row.entry->file_time : nullptr;
    if (!moment)
        return {};
    return i18n::localizer::format_date(localizer, instant_of(*moment)) + std::string(dot) + clock.text(*moment);
}

} // namespace

std::string matches::date_line(const i18n::Localizer& localizer, const join::ListRow& row)
{
    ListClock clock;
    return list_date_line(localizer, row, clock);
}

std::optional<std::string> matches::console_line(const std::optional<std::string>& share_code)
{
    if (!share_code || share_code->size() != 34 || !share_code->starts_with("CSGO"))
        return std::nullopt;
    std::string_view rest = std::string_view(*share_code).substr(4);
    for (int group = 0; group < 5; ++group) {
        if (rest.front() != '-' || !is_share_group(rest.substr(1, 5)))
            return std::nullopt;
        rest.remove_prefix(6);
    }
    return "csgo_download_match " + *share_code;
}

namespace {

// Fills a fresh row in its place, as a list of thousands would otherwise move each one; false for a row of nothing.
bool fill_row(MatchRow& out, const ListRow& row, const matches::RowContext& context, RowWords& words)
{
    if (!row.entry && !row.played)
        return false;
    out.source_label = matches::source_label(*context.localizer, matches::join::row_source(row));
    out.when = list_date_line(*context.localizer, row, words.clock);
    out.key = row.played ? row.played->id.to_string() : row.entry->id;
    if (row.entry)
        entry_row(out, *row.entry, row.played, context, words);
    else
        played_row(out, *row.played, context, words);
    if (context.art && out.map && matches::is_map_name(*out.map))
        out.art_url = words.art(*context.art, *out.map);
    return true;
}

// The place in `prior` of the row made before for the same match, when this list may take it again: a row that
// reads only its match, the language and the maps (not one being read, whose words follow the read, nor a reported
// match without a demo, whose row follows the downloads), with its map's title and picture as the list has them now.
// `next` is where the row is looked for first: the place after the last row taken, since two lists of one library
// mostly hold their rows in the same order.
std::optional<std::size_t> made_before(const matches::MatchRows* prior, const ListRow& row,
                                       const matches::RowContext& context, RowWords& words, std::size_t& next)
{
    if (!prior || prior->empty() || !row.entry || row.entry->state == matches::State::reading)
        return std::nullopt;
    // A list built from the same joined rows as the one before it mostly finds the row made from this very match
    // where the last one taken left off.
    std::optional<std::size_t> found;
    if (next < prior->size() && prior->from(next) == &row) {
        found = next;
    } else {
        const std::string played_key = row.played ? row.played->id.to_string() : std::string();
        const std::string_view key = row.played ? std::string_view(played_key) : std::string_view(row.entry->id);
        std::string scratch;
        found = next < prior->size() && prior->key(next, scratch) == key ? std::optional<std::size_t>(next)
                                                                         : prior->find(key);
    }
    // A list built from the same joined rows as the one before it holds the very row: nothing to compare.
    const ListRow* was = found ? prior->from(*found) : nullptr;
    const matches::RowMaker* maker = prior->maker();
    if (!was || (was != &row && *was != row) || !maker || maker->localizer != context.localizer)
        return std::nullopt;
    next = *found + 1;
    // The row is made again in this list's words: its map's title and picture must be those it was made with.
    const std::optional<std::string>& map = entry_row_map(*row.entry, row.played);
    if (map) {
        auto then = maker->map_titles.find(*map);
        if (then == maker->map_titles.end() || then->second != words.map_title(context.maps, *map))
            return std::nullopt;
    }
    const std::optional<std::string> none;
    const bool named = map && matches::is_map_name(*map);
    const std::optional<std::string>* then_art = &none;
    if (maker->pictured && named) {
        auto at = maker->arts.find(*map);
        if (at == maker->arts.end())
            return std::nullopt;
        then_art = &at->second;
    }
    if (*then_art != (context.art && named ? words.art(*context.art, *map) : none))
        return std::nullopt;
    return found;
}

} // namespace

std::uint32_t matches::key_hash(std::string_view key)
{
    const std::uint64_t hash = std::hash<std::string_view>{}(key);
    return static_cast<std::uint32_t>(hash ^ (hash >> 32));
}

void matches::seal(MadeRow& made, const MatchRow& row)
{
    made.digest = row_digest(row);
    made.key_hash = key_hash(row.key);
}

std::string_view matches::MatchRows::Storage::key_of(std::size_t at, std::string& scratch) const
{
    if (const MatchRow* alone = rows[at]->alone.get())
        return alone->key;
    const ListRow& row = *from[at];
    if (row.played) {
        scratch = row.played->id.to_string();
        return scratch;
    }
    return row.entry->id;
}

std::string_view matches::MatchRows::key(std::size_t at, std::string& scratch) const
{
    return storage_->key_of(at, scratch);
}

std::vector<matches::MatchRow> matches::MatchRows::made_rows(std::span<const std::size_t> places) const
{
    std::vector<MatchRow> out;
    // A list without storage (one made while the index is read) has no rows to make.
    if (places.empty())
        return out;
    out.reserve(places.size());
    const RowMaker* maker = storage_->maker.get();
    // What the rows read besides their matches, as the list had it when they were made.
    const MapArt art = [maker](const std::string& map) -> std::optional<std::string> {
        auto at = maker->arts.find(map);
        return at == maker->arts.end() ? std::nullopt : at->second;
    };
    std::optional<RowContext> context;
    std::optional<RowWords> words;
    for (std::size_t at : places) {
        if (const MatchRow* alone = storage_->rows[at]->alone.get()) {
            out.push_back(*alone);
            continue;
        }
        if (!context) {
            context.emplace(RowContext{maker->localizer, {}, maker->current_read, maker->takes_downloads,
                                       maker->downloads, maker->pictured ? &art : nullptr});
            words.emplace(*maker->localizer, *maker);
        }
        fill_row(out.emplace_back(), *storage_->from[at], *context, *words);
    }
    return out;
}

std::optional<std::size_t> matches::MatchRows::Storage::place_of(std::string_view key) const
{
    if (places.empty())
        return std::nullopt;
    const std::size_t mask = places.size() - 1;
    const std::uint32_t hash = key_hash(key);
    std::string scratch;
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const auto [slot_hash, place] = places[slot];
        if (place == 0)
            return std::nullopt;
        if (slot_hash == hash && key_of(place - 1, scratch) == key)
            return place - 1;
    }
}

void matches::MatchRows::Storage::reserve_places(std::size_t count)
{
    std::size_t size = 16;
    while (size < 2 * count)
        size *= 2;
    if (size <= places.size())
        return;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> was(size, {0, 0});
    was.swap(places);
    const std::size_t mask = places.size() - 1;
    for (const auto& [hash, place] : was) {
        if (place == 0)
            continue;
        std::size_t slot = hash & mask;
        while (places[slot].second != 0)
            slot = (slot + 1) & mask;
        places[slot] = {hash, place};
    }
}

void matches::MatchRows::Storage::add_place(std::size_t at)
{
    if (2 * rows.size() > places.size())
        reserve_places(2 * rows.size());
    std::string own;
    const std::string_view key = key_of(at, own);
    const std::uint32_t hash = rows[at]->key_hash;
    std::string scratch;
    const std::size_t mask = places.size() - 1;
    std::size_t slot = hash & mask;
    for (; places[slot].second != 0; slot = (slot + 1) & mask) {
        const auto [slot_hash, place] = places[slot];
        if (slot_hash == hash && key_of(place - 1, scratch) == key)
            return; // the first row of the key stays its place
    }
    places[slot] = {hash, static_cast<std::uint32_t>(at + 1)};
}

void matches::MatchRows::push_back(MatchRow row)
{
    auto made = std::make_shared<MadeRow>();
    seal(*made, row);
    made->alone = std::make_unique<const MatchRow>(std::move(row));
    push_back(std::move(made), nullptr);
}

std::optional<std::string> matches::MatchRow::replay_href() const
{
    if (id.empty() || !replays)
        return std::nullopt;
    return "/dashboard/matches/" + id;
}

std::optional<std::string> matches::MatchRow::forget_href() const
{
    if (id.empty())
        return std::nullopt;
    return "/dashboard/matches/" + id + "/forget";
}

std::optional<matches::MatchRow> matches::row_view(const join::ListRow& row, const RowContext& context)
{
    RowWords words(*context.localizer);
    MatchRow out;
    if (!fill_row(out, row, context, words))
        return std::nullopt;
    return out;
}

matches::RowTexts matches::row_texts(const i18n::Localizer& localizer)
{
    return {text(localizer, "matches-copied"),
            text(localizer, "matches-copy"),
            text(localizer, "matches-copy-failed"),
            text(localizer, "matches-download-cancel"),
            text(localizer, "matches-forget"),
            text(localizer, "matches-get"),
            text(localizer, "matches-get-console"),
            text(localizer, "matches-get-console-note"),
            text(localizer, "matches-get-game"),
            text(localizer, "matches-get-game-note"),
            text(localizer, "matches-get-region"),
            text(localizer, "matches-get-step-download"),
            text(localizer, "matches-get-step-watch"),
            text(localizer, "matches-get-step-yours"),
            text(localizer, "matches-open"),
            text(localizer, "matches-replay"),
            text(localizer, "matches-result-teams"),
            text(localizer, "matches-room"),
            text(localizer, "matches-unknown")};
}

std::uint64_t matches::row_digest(const MatchRow& row)
{
    // Each member after its length, digested whole by the run's keyed digest: a row's texts come from outside (a
    // demo's name, its path, the service's words), and a plain mix of them let a row chosen to meet another's digest
    // keep a change from the page.
    base::RunDigestStream digest;
    auto maybe = [&](const std::optional<std::string>& part) {
        digest.flag(part.has_value());
        if (part)
            digest.text(*part);
    };
    for (const std::string* part :
         {&row.key, &row.id, &row.source_label, &row.map_label, &row.when, &row.result_label, &row.score,
          &row.state_label, &row.detail, &row.download_label, &row.percent_label, &row.size_label,
          &row.download_action, &row.result_kind, &row.state_word, &row.icon, &row.tone})
        digest.text(*part);
    for (const std::optional<std::string>* part : {&row.file_name, &row.map, &row.art_url, &row.kda, &row.kda_said,
                                                   &row.room_url, &row.console_line, &row.download_match})
        maybe(*part);
    digest.number(static_cast<std::uint64_t>(row.can_cancel) | static_cast<std::uint64_t>(row.can_pick) << 1 |
                  static_cast<std::uint64_t>(row.live_label) << 2 |
                  static_cast<std::uint64_t>(row.download_failed) << 3 | static_cast<std::uint64_t>(row.replays) << 4);
    return digest.finish().low;
}

matches::StampedRows matches::stamp_rows(ListRowStamps& stamps, const MatchRows& rows, std::uint64_t since)
{
    // The very rows stamped last, which a visit that found nothing changed shares: each stands at its stamp already.
    const std::weak_ptr<const void> drawn = rows.identity();
    if (!stamps.drawn.expired() && !stamps.drawn.owner_before(drawn) && !drawn.owner_before(stamps.drawn) &&
        since >= stamps.revision)
        return {stamps.revision, {}, 0};
    // Each row's stamp: that of the very row stamped last when it is the next one of those (a row or two taken out
    // or moved away between them are stepped over), else its digest beside its stamp in the map, when it has one
    // (a stamp stays where it is as the map grows).
    struct Seen {
        std::uint64_t digest = 0;
        std::pair<std::uint64_t, std::uint64_t>* stamp = nullptr; // looked up by the key
        std::optional<std::uint64_t> kept; // the stamp of the very row stamped last
    };
    std::vector<Seen> seen(rows.size());
    bool changed = false;
    std::size_t looked_up = 0;
    const auto& last = stamps.drawn_rows;
    std::size_t next = 0;
    std::string scratch;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const MatchRows::Made& made = rows.made(i);
        Seen& row = seen[i];
        row.digest = made->digest;
        for (std::size_t ahead = 0; ahead < 3 && next + ahead < last.size(); ++ahead) {
            if (last[next + ahead] == made.get()) {
                row.kept = stamps.drawn_stamps[next + ahead];
                next += ahead + 1;
                break;
            }
        }
        if (row.kept)
            continue;
        ++looked_up;
        auto at = stamps.rows.find(stamp_key(rows.key(i, scratch)));
        row.stamp = at == stamps.rows.end() ? nullptr : &at->second;
        changed = changed || !row.stamp || row.stamp->first != row.digest;
    }
    if (changed)
        stamps.revision += 1;
    StampedRows out{stamps.revision, {}, looked_up};
    std::vector<std::uint64_t> drawn_stamps(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        Seen& row = seen[i];
        std::uint64_t at = 0;
        if (row.kept) {
            at = *row.kept;
        } else {
            if (!row.stamp)
                row.stamp =
                    &stamps.rows.try_emplace(stamp_key(rows.key(i, scratch)), row.digest, stamps.revision).first->second;
            if (row.stamp->first != row.digest)
                *row.stamp = {row.digest, stamps.revision};
            at = row.stamp->second;
        }
        drawn_stamps[i] = at;
        if (at > since)
            out.changed.push_back(i);
    }
    if (stamps.rows.size() > 2 * rows.size() + 256) {
        std::unordered_map<std::uint64_t, std::pair<std::uint64_t, std::uint64_t>> kept;
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (auto at = stamps.rows.find(stamp_key(rows.key(i, scratch))); at != stamps.rows.end())
                kept.insert(*at);
        stamps.rows = std::move(kept);
    }
    stamps.drawn = drawn;
    stamps.drawn_rows.resize(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
        stamps.drawn_rows[i] = rows.made(i).get();
    stamps.drawn_stamps = std::move(drawn_stamps);
    stamps.drawn_held = rows.holder();
    return out;
}

matches::StorageLine matches::storage_line(const i18n::Localizer& localizer, std::uint64_t used_bytes,
                                           const Settings& settings)
{
    constexpr std::uint64_t gib = 1073741824;
    StorageLine line;
    line.used_text = format_size(localizer, used_bytes);
    line.watch_downloads = settings.watch_downloads;
    std::uint64_t budget = settings.budget_bytes;
    if (budget == 0)
        return line;
    auto on = std::min<unsigned __int128>(
        (static_cast<unsigned __int128>(used_bytes) * 25 + budget - 1) / budget, 25);
    line.segments.resize(25);
    for (std::size_t i = 0; i < line.segments.size(); ++i)
        line.segments[i] = i < on;
    line.budget_text = format_size(localizer, budget);
    line.budget_gb = budget / gib + (budget % gib != 0);
    return line;
}

matches::MatchListView matches::opening_view(const i18n::Localizer& localizer, const ListFilter& filter,
                                             OpeningProgress progress)
{
    MatchListView view;
    view.opening = true;
    view.empty = true;
    view.busy = true;
    view.progress = opening_text(localizer, progress);
    view.summary = *view.progress;
    view.texts = row_texts(localizer);
    std::string listed = encode_filter_query(filter);
    const std::string query = listed.substr(std::string_view("/dashboard/matches").size());
    view.rows_href = "/dashboard/matches/rows" + query;
    view.chunk_href = "/dashboard/matches/chunk" + query;
    return view;
}

matches::MatchListView matches::list_view(const RowContext& context, ListInputs inputs, const MatchRows* prior)
{
    const i18n::Localizer& localizer = *context.localizer;
    MatchListView view;
    view.source_chips = source_chips(localizer, inputs.filter);
    // The joined rows stay with the list's rows, for the list built after it to tell which rows it may take again.
    std::shared_ptr<const join::JoinedList> joined =
        inputs.rows ? std::move(inputs.rows) : std::make_shared<const join::JoinedList>();
    view.map_chips = map_chips(context, inputs.filter, joined->rows);
    view.empty = joined->rows.empty();
    std::vector<const ListRow*> shown;
    for (const ListRow* row : joined->rows)
        if (filter_accepts(inputs.filter, {join::row_source(*row), join::row_map(*row)}))
            shown.push_back(row);
    view.summary = summary_text(localizer, joined->rows, inputs.status, inputs.now);
    if (inputs.filter.source || !inputs.filter.map.empty())
        view.clear_filters_href = "/dashboard/matches";
    view.progress = progress_text(localizer, inputs.status, inputs.picking);
    view.said_downloaded = i18n::localizer::text_with_args(localizer, "matches-said-downloaded",
                                                           {{"map", "{map}"}, {"when", "{when}"}});
    view.said_download_failed = i18n::localizer::text_with_args(
        localizer, "matches-said-download-failed", {{"map", "{map}"}, {"when", "{when}"}, {"reason", "{reason}"}});
    if (context.downloads.current)
        view.download_phase = std::string(download::to_text(context.downloads.current->phase));
    view.busy = inputs.status.current || inputs.status.queued > 0 || inputs.picking || inputs.looking_again ||
                context.downloads.current || !context.downloads.queued.empty();
    if (inputs.reported == Reported::newest)
        view.reported_note = text(localizer, "matches-reported-newest");
    else if (inputs.reported == Reported::unknown)
        view.reported_note = text(localizer, "matches-reported-unknown");
    view.revision = inputs.status.revision;
    view.storage = storage_line(localizer, inputs.used_bytes, inputs.settings);
    view.texts = row_texts(localizer);
    std::string listed = encode_filter_query(inputs.filter);
    const std::string query = listed.substr(std::string_view("/dashboard/matches").size());
    view.rows_href = "/dashboard/matches/rows" + query;
    view.chunk_href = "/dashboard/matches/chunk" + query;
    RowWords words(localizer);
    // The rows at the start that are the prior list's own at the same places, made from the same joined matches:
    // while every row is, the list shares the prior's rows rather than holding each again.
    const bool same_join = prior && prior->joined() == joined.get();
    std::size_t alike = 0;
    bool apart = !same_join;
    auto part = [&] {
        apart = true;
        view.rows.reserve(shown.size());
        for (std::size_t i = 0; i < alike; ++i)
            view.rows.push_back(prior->made(i), prior->from(i));
    };
    std::size_t next = 0;
    for (const ListRow* row : shown) {
        MatchRows::Made made;
        if (auto taken = made_before(prior, *row, context, words, next)) {
            made = prior->made(*taken);
        } else {
            // Each row lives on its own: one held in a block with others would keep them all while a later list
            // takes it again, and the rows made anew at every visit would pile up behind it.
            auto fresh = std::make_shared<MadeRow>();
            MatchRow made_row;
            if (!fill_row(made_row, *row, context, words))
                continue;
            seal(*fresh, made_row);
            // A row made anew (one being read, a reported match's) that reads as the prior's at its place is it: made
            // again in this list's words, it reads as it does now.
            const std::size_t at = apart ? view.rows.size() : alike;
            const bool same = same_join && at < prior->size() && prior->from(at) == row &&
                              prior->made(at)->digest == fresh->digest;
            made = same ? prior->made(at) : std::move(fresh);
        }
        if (!apart) {
            if (alike < prior->size() && prior->from(alike) == row && prior->made(alike) == made) {
                ++alike;
                continue;
            }
            part();
        }
        view.rows.push_back(std::move(made), row);
    }
    if (!apart && alike == prior->size()) {
        view.rows.share(*prior);
        return view;
    }
    if (!apart)
        part();
    view.rows.keep_joined(std::move(joined));
    auto maker = std::make_shared<RowMaker>();
    maker->localizer = context.localizer;
    maker->current_read = context.current_read;
    maker->takes_downloads = context.takes_downloads;
    maker->downloads = context.downloads;
    maker->pictured = context.art != nullptr;
    maker->map_titles = words.take_map_titles();
    maker->arts = words.take_arts();
    view.rows.keep_maker(std::move(maker));
    return view;
}

std::string matches::back_target(const std::optional<std::string>& next)
{
    constexpr std::string_view list = "/dashboard/matches";
    if (!next)
        return std::string(list);
    auto safe = web::safe_back_path(*next);
    if (!safe)
        return std::string(list);
    if (*safe == list || (safe->size() > list.size() && safe->starts_with("/dashboard/matches?")))
        return std::move(*safe);
    return std::string(list);
}

std::optional<std::uint64_t> matches::read_budget_gb(std::string_view text)
{
    return base::parse_decimal(base::trim_white_space(text), largest_budget_gb);
}

std::string matches::failure_id(const std::optional<std::string>& code)
{
    static constexpr std::pair<std::string_view, std::string_view> known[] = {
        {"demo.io", "matches-failed-io"},
        {"demo.csgo", "matches-failed-csgo"},
        {"demo.no_rounds", "matches-failed-no-rounds"},
        {"demo.no_players", "matches-failed-no-players"},
        {"demo.truncated", "matches-failed-truncated"},
        {"demo.not_a_demo", "matches-failed-not-a-demo"},
        {"demo.unknown_build", "matches-failed-unknown-build"},
        {damaged_code, "matches-failed-damaged"},
        {not_saved_code, "matches-failed-not-written"},
        {no_memory_code, "matches-failed-no-memory"},
    };
    if (code) {
        for (const auto& [error, id] : known) {
            if (*code == error)
                return std::string(id);
        }
    }
    return "matches-failed-unreadable";
}
