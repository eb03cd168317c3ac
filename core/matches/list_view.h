#pragma once
// The Matches page's view: one row per joined match with its demo state and actions, the source and map filter
// chips, the summary, progress and report lines and the storage line with the settings form's values. Every text
// is already in the page language. Pure: it reads copies that the handler took under the locks.
#include "core/matches/download/download_error.h"
#include "core/matches/download/files.h"
#include "core/matches/download/progress.h"
#include "core/matches/join.h"
#include "core/matches/library.h"
#include "core/matches/list_filter.h"
#include "core/matches/map_filter_rows.h"

#include "contract/training_filters.h"
#include "i18n/localizer.h"

#include "base/time.h"
#include "base/uuid.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace matches {

// One row of the list as the template writes it. Optional members are absent rather than empty.
struct MatchRow {
    // The row's lasting name on the page: the reported match's id when there is one, else the entry's id.
    std::string key;
    std::string id; // the library's match id; empty for a reported match without an entry
    std::string source_label;
    std::string map_label;
    std::string when;
    // The demo file's name beside the time; absent without a demo and when the title already is that name.
    std::optional<std::string> file_name;
    std::string result_label;
    std::string score; // "13–9", or empty
    std::string state_label;
    std::string detail;
    std::optional<std::string> map; // a well-formed map id the row shows
    std::optional<std::string> art_url;
    std::optional<std::string> kda;
    std::optional<std::string> kda_said; // the same in words ("21 kills, 14 deaths, 6 assists") for a screen reader
    // The entry's demo is read: the row links its replay.
    bool replays = false;
    std::optional<std::string> room_url;
    std::optional<std::string> console_line;
    std::optional<std::string> download_match; // the reported match's id, lower-case hyphenated
    std::string download_label;
    std::string percent_label; // with the literal "{percent}" for the page script
    std::string size_label;    // with the literal "{size}"
    std::string download_action; // "start", "again", "resume" or empty
    bool can_cancel = false;
    bool can_pick = false;
    bool live_label = false;
    // The match's last download ended without its demo, for a reason the row shows: the page script tells it from a
    // download that has not begun yet, which the row shows as it shows one never asked for.
    bool download_failed = false;
    std::string result_kind; // "won", "lost", "draw", "teams" or empty
    std::string state_word;
    std::string icon;
    std::string tone; // "wait", "ok", "off", "bad"
    bool operator==(const MatchRow&) const = default;

    // "/dashboard/matches/<id>" for a read entry's replay, "/dashboard/matches/<id>/forget" for any entry's forget
    // form; none without an entry. Made from the id as the row is written rather than held by each row of a list of
    // thousands.
    std::optional<std::string> replay_href() const;
    std::optional<std::string> forget_href() const;
};

// What the download service and the downloads folder hold for the reported Valve matches of one page.
struct DownloadsView {
    std::optional<download::Progress> current;
    std::set<base::Uuid> queued;
    std::map<base::Uuid, download::DownloadError> failures;
    std::map<std::string, download::files::PartialProgress> partials; // by Valve match number
    std::set<std::string> gone; // Valve match numbers the library found gone at the source
};

// The picture of a well-formed map id as the page links it, when there is one.
using MapArt = std::function<std::optional<std::string>(const std::string& map)>;

// What every row of one page reads besides its own match.
struct RowContext {
    // Held by the list made with it, whose rows are made again from their matches as they are drawn.
    std::shared_ptr<const i18n::Localizer> localizer;
    std::span<const contract::MapFilter> maps;
    std::optional<CurrentRead> current_read;
    bool takes_downloads = true; // the library's watch_downloads setting
    const DownloadsView& downloads;
    const MapArt* art = nullptr; // none: the rows have no pictures
};

// "FACEIT", "Valve", or the text of "matches-source-other".
std::string source_label(const i18n::Localizer& localizer, replay::Source source);

// "<date> · <HH:MM>" of the played time when exact, else of the entry's file time; "matches-found-on" with the date
// alone for a played match known by its day.
std::string date_line(const i18n::Localizer& localizer, const join::ListRow& row);

// The row's view; none only for a row without entry and played match.
std::optional<MatchRow> row_view(const join::ListRow& row, const RowContext& context);

// "csgo_download_match <code>" for a share code "CSGO" followed by five groups "-" + five ASCII letters or digits.
std::optional<std::string> console_line(const std::optional<std::string>& share_code);

// The message id that says why a demo could not be read, from the error code its entry keeps; an unknown or
// missing code reads as unreadable.
std::string failure_id(const std::optional<std::string>& code);

struct StorageLine {
    std::vector<bool> segments; // 25 when a budget is set, else none
    std::string used_text;
    std::optional<std::string> budget_text;
    std::uint64_t budget_gb = 0; // rounded up
    bool watch_downloads = true;
    bool operator==(const StorageLine&) const = default;
};

StorageLine storage_line(const i18n::Localizer& localizer, std::uint64_t used_bytes, const Settings& settings);

// The texts any row may show, looked up once for the whole list rather than once a row.
struct RowTexts {
    std::string copied, copy, copy_failed, download_cancel, forget, get, get_console, get_console_note, get_game,
        get_game_note, get_region, get_step_download, get_step_watch, get_step_yours, open, replay, result_teams, room,
        unknown;
};

RowTexts row_texts(const i18n::Localizer& localizer);

// One row as its template writes it: on the page, and alone in the answer that brings the rows that changed.
struct ListRowView {
    const MatchRow& row;
    const RowTexts& t;
    const std::string& prefix;    // the page language's link prefix
    const std::string& back_path; // the forms' way back to the list as it is filtered
    std::uint64_t number = 0;     // the row's name on the page (row_numbers.h)
    // The row's place in the whole list, from 1, and the list's length: a screen reader counts the list's matches and
    // tells each one's place by them, where the page holds only the chunks of rows near the view.
    std::size_t place = 0;
    std::size_t of = 0;
};

// A digest of everything a row shows, to tell that it changed since the page was drawn.
std::uint64_t row_digest(const MatchRow& row);

// The hash a list finds a row's key by.
std::uint32_t key_hash(std::string_view key);

// A row as made, with its digest and its key's hash (made once for the row, which lists share). The row itself is
// not kept: a list of thousands draws a chunk of them at a time, and each row held cost some 1.4 KB. It is made again
// from its joined match in the list's own words as it is drawn; only a row made alone, which has no match to be made
// from, is kept whole.
struct MadeRow {
    std::uint64_t digest = 0;
    std::uint32_t key_hash = 0;
    std::unique_ptr<const MatchRow> alone;
};

// The row's digest and its key's hash.
void seal(MadeRow& made, const MatchRow& row);

// What a list's rows read besides their own matches, as the list was made: the words, the current read and the
// downloads, the maps' titles and pictures as its rows looked them up. A row made again from it reads as it did then,
// whatever the downloads, the game's art or the service's maps say since.
struct RowMaker {
    std::shared_ptr<const i18n::Localizer> localizer;
    std::optional<CurrentRead> current_read;
    bool takes_downloads = true;
    DownloadsView downloads;
    bool pictured = false; // the rows have pictures
    std::unordered_map<std::string, std::string> map_titles;
    std::unordered_map<std::string, std::optional<std::string>> arts;
};

// The rows of a list, in order, each with the joined match it was made from. A list built later in the same language
// takes a row again rather than making it anew while its match stays the same: a library of thousands changes a row
// or two between two visits. Each row lives while a list holds it, and no longer. A list whose every row is the one
// before it at the same place, made from the same joined match, shares that list's rows, their places and joined
// matches whole: a visit that finds nothing changed copies nothing a row. A row is made again as it is asked for,
// by `made_rows`, a chunk's rows at a time.
class MatchRows {
public:
    using Made = std::shared_ptr<const MadeRow>;

    // A list without storage yet (made, or moved from) holds no rows.
    std::size_t size() const { return storage_ ? storage_->rows.size() : 0; }
    bool empty() const { return size() == 0; }
    // The rows at `places`, in that order, made with the words they share looked up once.
    std::vector<MatchRow> made_rows(std::span<const std::size_t> places) const;
    // The key of the row at `at`; `scratch` holds it when the row's match does not.
    std::string_view key(std::size_t at, std::string& scratch) const;
    const Made& made(std::size_t at) const { return storage_->rows[at]; }
    // The joined match the row was made from; none for a row made alone.
    const join::ListRow* from(std::size_t at) const { return storage_->from[at]; }
    // The joined matches the rows were made from, as kept with them; none before any were kept.
    const join::JoinedList* joined() const { return storage_ ? storage_->joined.get() : nullptr; }
    // What the rows are made again from; none before it was kept.
    const RowMaker* maker() const { return storage_ ? storage_->maker.get() : nullptr; }
    void reserve(std::size_t count)
    {
        Storage& own = owned();
        own.rows.reserve(count);
        own.from.reserve(count);
        own.reserve_places(count);
    }
    // The place of the first row with `key`, if any.
    std::optional<std::size_t> find(std::string_view key) const
    {
        if (!storage_)
            return std::nullopt;
        return storage_->place_of(key);
    }
    // `from` lies in the joined rows this list keeps.
    void push_back(Made row, const join::ListRow* from)
    {
        Storage& own = owned();
        own.rows.push_back(std::move(row));
        own.from.push_back(from);
        own.add_place(own.rows.size() - 1);
    }
    // A row made alone, without the match it came from: kept whole.
    void push_back(MatchRow row);
    void keep_joined(std::shared_ptr<const join::JoinedList> joined) { owned().joined = std::move(joined); }
    void keep_maker(std::shared_ptr<const RowMaker> maker) { owned().maker = std::move(maker); }
    // The rows of `other`, shared with it rather than copied.
    void share(const MatchRows& other) { storage_ = other.storage_; }
    // Whether these rows are those of `other`, shared.
    bool shares(const MatchRows& other) const { return storage_ && storage_ == other.storage_; }
    // What the rows are held in, for a record of the rows as drawn to tell them again while they live.
    std::weak_ptr<const void> identity() const { return storage_; }
    // A hold on what the rows are held in, which keeps every row alive while it lasts.
    std::shared_ptr<const void> holder() const { return storage_; }

private:
    struct Storage {
        std::vector<Made> rows;
        std::vector<const join::ListRow*> from;
        // Each key's first row, as slots of (the key's hash, its place + 1; 0 for an empty slot) looked through
        // from the hash on, at most half of them taken: a list of thousands is made at every visit after a change,
        // and a map of its keys cost an allocation a row.
        std::vector<std::pair<std::uint32_t, std::uint32_t>> places;
        std::shared_ptr<const join::JoinedList> joined;
        std::shared_ptr<const RowMaker> maker;
        std::optional<std::size_t> place_of(std::string_view key) const;
        std::string_view key_of(std::size_t at, std::string& scratch) const;
        // The row at `at`, pushed already.
        void add_place(std::size_t at);
        void reserve_places(std::size_t count);
    };
    // The storage this list alone holds, copied first when it is shared.
    Storage& owned()
    {
        if (!storage_)
            storage_ = std::make_shared<Storage>();
        else if (storage_.use_count() > 1)
            storage_ = std::make_shared<Storage>(*storage_);
        return *storage_;
    }

    std::shared_ptr<Storage> storage_;
};

// Records the rows as now drawn: a row that is new or whose digest changed takes a new revision. Returns the
// stamps' revision and, for each row stamped after `since`, its place in `rows`. Keys no longer drawn are dropped
// once they outnumber the drawn ones, so that the stamps stay near the size of the list.
struct StampedRows {
    std::uint64_t revision = 0;
    std::vector<std::size_t> changed;
    std::size_t looked_up = 0; // rows whose stamps were looked up by their keys: the others were stamped as they are
};
StampedRows stamp_rows(ListRowStamps& stamps, const MatchRows& rows, std::uint64_t since);

// How complete the service's list was.
enum class Reported { complete, newest, unknown };

struct MatchListView {
    std::vector<MapFilterRow> source_chips;
    std::vector<MapFilterRow> map_chips;
    MatchRows rows;
    RowTexts texts;
    std::string summary;
    StorageLine storage;
    std::optional<std::string> clear_filters_href;
    std::optional<std::string> progress;
    std::optional<std::string> reported_note;
    std::optional<std::string> download_phase;
    // What the page says as a download asked from it ends, with the literals "{map}", "{when}" and "{reason}" for the
    // page script to fill from the match's row.
    std::string said_downloaded;
    std::string said_download_failed;
    std::uint64_t revision = 0;
    std::uint64_t rows_revision = 0; // of the library's row stamps, when the rows were drawn
    std::string rows_href; // the changed rows of the list as filtered: "/dashboard/matches/rows" and the query
    std::string chunk_href; // the rows of a chunk by their numbers: "/dashboard/matches/chunk" and the query
    // The number the page names each row by, in the rows' order; none before the rows are numbered.
    std::shared_ptr<const std::vector<std::uint64_t>> numbers;
    std::uint64_t number(std::size_t at) const { return numbers && at < numbers->size() ? (*numbers)[at] : 0; }
    bool empty = false;
    bool busy = false;
    // The library's index is still being read: the page says how far that has come, and shows no list yet.
    bool opening = false;
};

struct ListInputs {
    ListFilter filter;
    // Joined and sorted; shared with the lists built from the same join. None: no rows.
    std::shared_ptr<const join::JoinedList> rows;
    Reported reported = Reported::complete;
    bool picking = false;
    // The library looks at the folders again for demos a check found still being written.
    bool looking_again = false;
    LibraryStatus status;
    std::uint64_t used_bytes = 0;
    Settings settings;
    base::Timestamp now;
};

// The page's view; its rows are the joined rows that pass the filter. Never fails. The rows of `prior`, made in the
// same language as `context`, are taken again where their matches, map titles and pictures are the same; a row being
// read and a reported match without a demo (whose row reads the downloads) are made anew.
MatchListView list_view(const RowContext& context, ListInputs inputs, const MatchRows* prior = nullptr);

// The page's view while the library's index is read: the header and how far the read has come, busy, so that its
// script asks until the library is open and then draws the list.
MatchListView opening_view(const i18n::Localizer& localizer, const ListFilter& filter, OpeningProgress progress);

// The form posts' way back: `next` when it is a safe path that is the list itself or the list with its query,
// else "/dashboard/matches".
std::string back_target(const std::optional<std::string>& next);

// The settings form's room for demos: trimmed, an optional "+", digits only, at most 100000; none otherwise.
std::optional<std::uint64_t> read_budget_gb(std::string_view text);
inline constexpr std::uint64_t largest_budget_gb = 100000;

} // namespace matches
