#include "core/matches/index.h"

#include "core/matches/write_atomically.h"

#include "base/file.h"
#include "base/json/parse.h"
#include "base/json/readers.h"
#include "base/json/writer.h"
#include "base/overloaded.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <atomic>
#include <cassert>
#include <chrono>
#include <fstream>
#include <set>
#include <string_view>
#include <system_error>
#include <unordered_map>

namespace fs = std::filesystem;
using base::json::RawError;
using base::json::RawValue;

namespace {

struct Loose {
    std::uint32_t version = 0;
    matches::Settings settings;
    std::vector<const RawValue*> matches;
    std::vector<std::string> forgotten;
    std::optional<std::uint64_t> player;
    const RawValue* source_gone = nullptr;
};

// The file is parsed with repeated names kept, so that a repetition inside one entry costs only that entry; at the
// top and in the settings a name given twice still breaks the whole file.
base::Result<void, RawError> refuse_repeated_members(const RawValue& object)
{
    std::set<std::string_view> names;
    for (const base::json::RawMember& member : object.members())
        if (!names.insert(member.name()).second)
            return base::unexpected(RawError::duplicate_field(member.name()).at(member.name_offset()));
    return {};
}

base::Result<matches::Settings, RawError> read_settings(const RawValue& value)
{
    if (!value.is_object())
        return base::unexpected(RawError::invalid_type(value, "struct Settings"));
    TRY(refuse_repeated_members(value));
    matches::Settings settings;
    if (const RawValue* budget = value.find("budget_bytes"))
        settings.budget_bytes = TRY(base::json::read_whole_number<std::uint64_t>(*budget));
    if (const RawValue* watch = value.find("watch_downloads"))
        settings.watch_downloads = TRY(base::json::read_bool(*watch));
    return settings;
}

base::Result<Loose, RawError> read_loose(const RawValue& root)
{
    if (!root.is_object())
        return base::unexpected(RawError::invalid_type(root, "struct Loose"));
    TRY(refuse_repeated_members(root));
    Loose loose;
    const RawValue* version = root.find("version");
    if (!version)
        return base::unexpected(RawError::missing_field("version"));
    loose.version = TRY(base::json::read_whole_number<std::uint32_t>(*version));
    if (const RawValue* settings = root.find("settings"))
        loose.settings = TRY(read_settings(*settings));
    if (const RawValue* list = root.find("matches")) {
        if (!list->is_array())
            return base::unexpected(RawError::invalid_type(*list, "a sequence"));
        for (const RawValue& element : list->elements())
            loose.matches.push_back(&element);
    }
    if (const RawValue* forgotten = root.find("forgotten"))
        loose.forgotten = TRY(base::json::read_text_list(*forgotten));
    if (const RawValue* player = root.find("player"); player && !player->is_null())
        loose.player = TRY(base::json::read_whole_number<std::uint64_t>(*player));
    loose.source_gone = root.find("source_gone");
    return loose;
}

std::vector<matches::SourceGone> read_source_gone_list(const RawValue* value)
{
    if (!value || !value->is_array())
        return {};
    std::vector<matches::SourceGone> list;
    for (const RawValue& element : value->elements()) {
        auto record = matches::read_source_gone(element);
        if (!record)
            return {};
        if (!matches::text_over_limit(*record))
            list.push_back(std::move(*record));
    }
    return list;
}

std::int64_t unix_seconds_now()
{
    auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
        std::chrono::system_clock::now().time_since_epoch()).count();
    return seconds < 0 ? 0 : seconds;
}

void write_optional_text(base::json::Writer& out, std::string_view name, const std::optional<std::string>& text)
{
    out.key(name);
    if (text)
        out.string(*text);
    else
        out.null();
}

template <typename T> void write_optional_int(base::json::Writer& out, std::string_view name, const std::optional<T>& value)
{
    out.key(name);
    if (value)
        out.integer(*value);
    else
        out.null();
}

void write_entry(base::json::Writer& out, const matches::Entry& entry)
{
    out.begin_object();
    out.key("id").string(entry.id);
    out.key("name").string(entry.name);
    out.key("source").string(replay::wire_name(entry.source));
    write_optional_text(out, "source_match_id", entry.source_match_id);
    write_optional_text(out, "map", entry.map);
    out.key("added_at").string(base::format_rfc3339(entry.added_at));
    out.key("file_time").string(base::format_rfc3339(entry.file_time));
    out.key("demo").begin_object();
    out.key("path").string(entry.demo.path);
    out.key("ours").boolean(entry.demo.ours);
    out.key("bytes").integer(entry.demo.bytes);
    out.key("gone").boolean(entry.demo.gone);
    out.end_object();
    out.key("state").string(matches::wire_name(entry.state));
    write_optional_text(out, "error", entry.error);
    write_optional_int(out, "reader", entry.reader);
    out.key("attempts").integer(entry.attempts);
    write_optional_int(out, "read_for", entry.read_for);
    out.key("mine").boolean(entry.mine);
    out.key("won");
    if (entry.won)
        out.boolean(*entry.won);
    else
        out.null();
    out.key("score");
    if (entry.score)
        out.begin_array().integer((*entry.score)[0]).integer((*entry.score)[1]).end_array();
    else
        out.null();
    write_optional_int(out, "rounds", entry.rounds);
    write_optional_int(out, "kills", entry.kills);
    write_optional_int(out, "deaths", entry.deaths);
    write_optional_int(out, "assists", entry.assists);
    out.end_object();
}

} // namespace

bool matches::is_match_id(std::string_view text)
{
    if (text.size() != 32)
        return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}

base::Timestamp matches::file_time_of(base::Timestamp written)
{
    const std::chrono::sys_seconds seconds = written.seconds();
    if (seconds.time_since_epoch().count() < 0)
        return {};
    // Beyond year 9999 nothing can be written; treated like a time that cannot be expressed.
    if (seconds.time_since_epoch().count() > 253402300799LL)
        return {};
    return base::Timestamp::from_sys_time(seconds);
}

std::optional<matches::Entry> matches::entry_from_value(const RawValue& value, base::RepeatedEvent& unreadable)
{
    // Only an object or an array can be an entry. Once the first unreadable entry is logged, the others are only
    // counted, so a file of millions of numbers costs no reason text for each.
    if (unreadable.running() && !value.is_object() && !value.is_array()) {
        unreadable.add("");
        return std::nullopt;
    }
    auto entry = read_entry(value);
    if (!entry) {
        unreadable.add(unreadable.running() ? std::string() : "error=" + entry.error().to_string());
        return std::nullopt;
    }
    // What the library would not have written: kept, it could make the next write longer than the reader takes.
    if (auto over = text_over_limit(*entry)) {
        unreadable.add(unreadable.running() ? std::string()
                                            : "error=the entry's " + std::string(*over) + " is longer than an entry keeps");
        return std::nullopt;
    }
    return std::move(*entry);
}

matches::Index matches::read_index(const fs::path& folder, IndexReading* watched)
{
    IndexReading unwatched;
    IndexReading& reading = watched ? *watched : unwatched;
    const fs::path file = folder / "index.json";
    std::string bytes;
    std::string reason;
    if (auto read = base::read_file(file, index_file_limit)) {
        bytes = std::move(*read);
    } else if (read.error().code == std::errc::file_too_large) {
        reason = "the file is larger than " + std::to_string(index_file_limit) + " bytes";
    } else {
        if (read.error().code == std::errc::no_such_file_or_directory)
            return Index{};
        spdlog::error("matches.index: the match library's index could not be opened error={}",
                      read.error().to_string());
        return Index{};
    }

    // The loose record points into the document, so the document lives as long as it.
    std::optional<base::json::RawDocument> document;
    std::optional<Loose> loose;
    if (reason.empty()) {
        if (auto parsed = base::json::parse(
                bytes, {.duplicates = base::json::DuplicateNames::allow, .max_values = index_most_values})) {
            document = std::move(*parsed);
            auto read = read_loose(document->root());
            if (!read)
                reason = read.error().located(bytes).to_string();
            else if (read->version > index_version)
                reason = "version " + std::to_string(read->version) + " is newer than " + std::to_string(index_version);
            else
                loose = std::move(*read);
            // The document holds copies of what it needs: the text goes before the entries are made of it.
            if (loose)
                std::string().swap(bytes);
        } else {
            reason = parsed.error().to_string();
        }
    }
    if (!loose) {
        fs::path aside = folder / ("index.json.broken-" + std::to_string(unix_seconds_now()));
        spdlog::error("matches.index: the match library's index is broken; starting empty and keeping it aside "
                      "error={} aside={}",
                      reason, aside.string());
        std::error_code error;
        fs::rename(file, aside, error);
        if (error)
            spdlog::error("matches.index: the broken index could not be moved aside error={}", error.message());
        return Index{};
    }

    Index index;
    index.settings = loose->settings;
    index.player = loose->player;
    base::RepeatedEvent unreadable(spdlog::level::err,
                                   "matches.index: an entry of the match library's index cannot be read; leaving it out");
    std::size_t unread = 0;
    // Those the file holds, past the limit too: the read goes through entries that do not read as well.
    reading.total = loose->matches.size();
    // Made in place: grown by doubling, the read would move the entries made so far again and again, and hold room
    // for 31,072 entries more after a library of 100,000.
    index.matches.reserve(std::min<std::size_t>(loose->matches.size(), most_matches));
    for (std::size_t i = 0; i < loose->matches.size(); ++i) {
        // More than a library holds: the first are kept, and the next write keeps the file within its limit.
        if (index.matches.size() == most_matches) {
            unread = loose->matches.size() - i;
            break;
        }
        auto entry = entry_from_value(*loose->matches[i], unreadable);
        if (entry && is_match_id(entry->id))
            index.matches.push_back(std::move(*entry));
        reading.read.store(i + 1, std::memory_order_relaxed);
    }
    if (unread > 0)
        spdlog::error("matches.index: the match library's index holds more matches than a library keeps; the first "
                      "ones are kept most={} left_out={}",
                      most_matches, unread);
    index.source_gone = read_source_gone_list(loose->source_gone);
    if (index.source_gone.size() > most_source_gone)
        index.source_gone.erase(index.source_gone.begin(),
                                index.source_gone.end() - static_cast<std::ptrdiff_t>(most_source_gone));
    for (std::string& id : loose->forgotten)
        if (is_match_id(id) && index.forgotten.size() < most_forgotten)
            index.forgotten.insert(std::move(id));
    return index;
}

std::string matches::to_string(const SaveError& error)
{
    return std::visit([](const auto& kind) { return kind.to_string(); }, error);
}

namespace {

// An entry's text at the depth it takes in the file.
base::Result<std::string, matches::SerializeError> entry_text(const matches::Entry& entry)
{
    // Those who make entries keep their texts within the limits; one that is not would make a file the reader refuses.
    if (auto over = matches::text_over_limit(entry))
        return base::unexpected(
            matches::SerializeError{"the " + std::string(*over) + " of match " + entry.id + " is longer than an entry keeps"});
    base::json::Writer out({.layout = base::json::Layout::pretty});
    write_entry(out, entry);
    auto text = std::move(out).finish();
    if (!text)
        return base::unexpected(matches::SerializeError{text.error().message});
    // Written alone the entry starts at the margin; in the file it sits two levels in (the top object, the list). A
    // string's own line breaks are escaped, so every line break here is the layout's.
    // Made at its length: the texts of every entry stay held between the writes.
    std::string indented;
    indented.reserve(text->size() + 4 * static_cast<std::size_t>(std::count(text->begin(), text->end(), '\n')));
    for (char c : *text) {
        indented += c;
        if (c == '\n')
            indented += "    ";
    }
    return indented;
}

} // namespace

base::Result<std::vector<std::string_view>, matches::SerializeError>
matches::EntryTexts::texts_of(const std::vector<Entry>& entries, std::size_t& total, EntryChanges* changes)
{
    auto texts = texts_of_noted(entries, total, changes);
    if (changes) {
        if (texts) {
            changes->everything = false;
            changes->at.clear();
        } else {
            changes->unknown();
        }
    }
    return texts;
}

namespace {

// The places, below `both`, of the entries that differ from their kept copies, in order; none when an entry is not
// where its copy is (then the writer goes by id).
// Whether the entry at `i` is still where its kept copy is; if so, its place goes into `changed` when it differs.
template <typename Kept>
bool compare_at(const std::vector<matches::Entry>& entries, const std::vector<Kept>& kept, std::size_t i,
                std::vector<std::size_t>& changed)
{
    const Kept& copy = kept[i];
    if (copy.id != matches::id_digest(entries[i].id))
        return false;
    if (copy.digest != matches::digest_of(entries[i]))
        changed.push_back(i);
    return true;
}

template <typename Kept>
std::optional<std::vector<std::size_t>> compare_all(const std::vector<matches::Entry>& entries,
                                                    const std::vector<Kept>& kept, std::size_t both)
{
    std::vector<std::size_t> changed;
    for (std::size_t i = 0; i < both; ++i)
        if (!compare_at(entries, kept, i, changed))
            return std::nullopt;
    return changed;
}

} // namespace

base::Result<std::vector<std::string_view>, matches::SerializeError>
matches::EntryTexts::texts_of_noted(const std::vector<Entry>& entries, std::size_t& total,
                                    const EntryChanges* changes)
{
    // Most writes find every entry where the last one left it, with new ones after them (a demo entered) or the
    // last ones gone: the kept texts are then mended in place, and only an entry moved, or removed from before the
    // end, sends the writer through the list by id. The entries that changed are noted in one pass over both lists,
    // which in a library of thousands do not stay in the cache from one pass to the next.
    const std::size_t both = std::min(entries.size(), kept_.size());
    bool in_place = true;
    std::vector<std::size_t> changed;
    // With notes of what changed, only the noted entries are compared: a library of thousands then costs a write
    // no pass over all of them. An entry removed shows as a shorter list, which notes cannot tell.
    const bool noted = changes && !changes->everything && entries.size() >= kept_.size();
    if (noted) {
        std::vector<std::size_t> at = changes->at;
        std::sort(at.begin(), at.end());
        at.erase(std::unique(at.begin(), at.end()), at.end());
        for (std::size_t i : at) {
            if (i >= both)
                break;
            if (!compare_at(entries, kept_, i, changed)) {
                in_place = false;
                break;
            }
        }
#ifndef NDEBUG
        // A change left out of the notes would leave the file behind the library: the test builds look at all.
        if (in_place) {
            auto all = compare_all(entries, kept_, both);
            assert(all && *all == changed && "an entry changed without a note");
        }
#endif
    } else if (auto all = compare_all(entries, kept_, both)) {
        changed = std::move(*all);
    } else {
        in_place = false;
    }
    if (in_place) {
        for (std::size_t i = both; i < entries.size(); ++i)
            changed.push_back(i);
        std::vector<std::string> texts;
        texts.reserve(changed.size());
        for (std::size_t i : changed) {
            auto text = entry_text(entries[i]);
            if (!text)
                return base::unexpected(std::move(text.error()));
            texts.push_back(std::move(*text));
        }
        first_changed_ = changed.empty() ? both : std::min(changed.front(), both);
        entries_in_place_ = changed.empty() && entries.size() == kept_.size();
        kept_.resize(entries.size());
        for (std::size_t k = 0; k < changed.size(); ++k)
            kept_[changed[k]] = Kept{id_digest(entries[changed[k]].id), digest_of(entries[changed[k]]), std::move(texts[k])};
        return kept_texts(total);
    }

    std::vector<Kept> now;
    now.reserve(entries.size());
    std::size_t first_changed = std::min(entries.size(), kept_.size());
    // Made at the first entry not in place. Two ids of one digest find the first one's copy, whose entry digest
    // then differs: the second is written afresh.
    std::optional<std::unordered_map<std::uint64_t, std::size_t>> by_id;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Entry& entry = entries[i];
        const std::uint64_t id = id_digest(entry.id);
        std::size_t at = i;
        if (at >= kept_.size() || kept_[at].id != id) {
            if (!by_id) {
                by_id.emplace();
                by_id->reserve(kept_.size());
                for (std::size_t k = 0; k < kept_.size(); ++k)
                    by_id->emplace(kept_[k].id, k);
            }
            auto found = by_id->find(id);
            at = found == by_id->end() ? kept_.size() : found->second;
        }
        const EntryDigest digest = digest_of(entry);
        if (at < kept_.size() && !kept_[at].text.empty() && kept_[at].digest == digest) {
            if (at != i)
                first_changed = std::min(first_changed, i);
            now.push_back(std::move(kept_[at]));
            kept_[at].text.clear(); // taken: a second entry of the same id is written afresh
            continue;
        }
        first_changed = std::min(first_changed, i);
        auto text = entry_text(entry);
        if (!text) {
            last_number_ = 0; // the kept texts were taken from: what the last text held is known no more
            return base::unexpected(std::move(text.error()));
        }
        now.push_back(Kept{id, digest, std::move(*text)});
    }
    kept_ = std::move(now);
    first_changed_ = first_changed;
    entries_in_place_ = false;
    return kept_texts(total);
}

std::vector<std::string_view> matches::EntryTexts::kept_texts(std::size_t& total) const
{
    std::vector<std::string_view> texts;
    texts.reserve(kept_.size());
    total = 0;
    for (const Kept& kept : kept_) {
        texts.emplace_back(kept.text);
        total += kept.text.size();
    }
    return texts;
}

namespace {

std::atomic<std::uint64_t> last_text_number{0}; // texts of every library are numbered apart

} // namespace

base::ContentsLineage matches::EntryTexts::made(const Index& index, std::string_view head, std::size_t unchanged)
{
    Rest rest{index.settings, index.forgotten, index.player, index.source_gone};
    const bool same_head = head == head_;
    repeats_last_ = entries_in_place_ && rest_ == rest && last_number_ != 0 && same_head;
    rest_ = std::move(rest);
    // The same text keeps its number: what a later text shares with it, it shares with the text written.
    if (!repeats_last_) {
        const std::uint64_t since = last_number_;
        last_number_ = ++last_text_number;
        last_lineage_ = {last_number_, since, since != 0 && same_head ? unchanged : 0};
        if (!same_head)
            head_ = head;
    }
    return last_lineage_;
}

base::Result<std::string, matches::SerializeError> matches::serialize_index(const Index& index)
{
    EntryTexts texts;
    return serialize_index(index, texts);
}

std::vector<std::string_view> matches::IndexText::pieces() const
{
    std::vector<std::string_view> pieces;
    pieces.reserve(2 * entries.size() + 1);
    std::string_view rest = frame;
    std::size_t at = 0;
    for (const auto& [place, text] : entries) {
        pieces.push_back(rest.substr(0, place - at));
        rest.remove_prefix(place - at);
        at = place;
        pieces.push_back(text);
    }
    pieces.push_back(rest);
    return pieces;
}

std::string matches::IndexText::joined() const
{
    std::size_t size = frame.size();
    for (const auto& entry : entries)
        size += entry.second.size();
    std::string text;
    text.reserve(size);
    for (std::string_view piece : pieces())
        text += piece;
    return text;
}

base::Result<matches::IndexText, matches::SerializeError> matches::serialize_index_text(const Index& index,
                                                                                      EntryTexts& texts,
                                                                                      EntryChanges* changes)
{
    // Those who add matches and marks stop at the limits; past them the file would be more than the reader takes.
    if (index.matches.size() > most_matches || index.forgotten.size() > most_forgotten ||
        index.source_gone.size() > most_source_gone)
        return base::unexpected(SerializeError{"the library holds more matches or marks than an index keeps"});
    for (const SourceGone& gone : index.source_gone)
        if (text_over_limit(gone))
            return base::unexpected(SerializeError{"a match id of a source is longer than an index keeps"});
    base::json::Writer out({.layout = base::json::Layout::pretty});
    out.begin_object();
    out.key("version").integer(index_version);
    out.key("settings").begin_object();
    out.key("budget_bytes").integer(index.settings.budget_bytes);
    out.key("watch_downloads").boolean(index.settings.watch_downloads);
    out.end_object();
    std::size_t total = 0;
    auto entry_texts = texts.texts_of(index.matches, total, changes);
    if (!entry_texts) {
        texts.failed();
        return base::unexpected(std::move(entry_texts.error()));
    }
    // Each entry adds its separator and line break to the frame; the rest of the file is short.
    out.reserve(8 * entry_texts->size() + 4096 + 48 * (index.forgotten.size() + index.source_gone.size() * 3));
    IndexText text;
    text.entries.reserve(entry_texts->size());
    out.key("matches").begin_array();
    const std::size_t head_size = out.size();
    // Up to the end of the first changed entry's predecessor the text is the last one's: the same head, the same
    // entries' texts, the same separators between them.
    const std::size_t first_changed = std::min(texts.first_changed(), entry_texts->size());
    std::size_t unchanged = head_size;
    for (std::size_t i = 0; i < first_changed; ++i)
        unchanged += (*entry_texts)[i].size();
    for (std::string_view entry : *entry_texts) {
        out.json_text({}); // the separator and the line break before the entry, which goes here
        text.entries.emplace_back(out.size(), entry);
    }
    if (first_changed > 0)
        unchanged += text.entries[first_changed - 1].first - head_size;
    out.end_array();
    out.key("forgotten").begin_array();
    for (const std::string& id : index.forgotten)
        out.string(id);
    out.end_array();
    write_optional_int(out, "player", index.player);
    out.key("source_gone").begin_array();
    for (const SourceGone& gone : index.source_gone) {
        out.begin_object();
        out.key("source").string(replay::wire_name(gone.source));
        out.key("source_match_id").string(gone.source_match_id);
        out.key("at").string(base::format_rfc3339(gone.at));
        out.end_object();
    }
    out.end_array();
    out.end_object();
    auto frame = std::move(out).finish();
    if (!frame) {
        texts.failed();
        return base::unexpected(SerializeError{frame.error().message});
    }
    text.frame = std::move(*frame);
    text.lineage = texts.made(index, std::string_view(text.frame).substr(0, head_size), unchanged);
    return text;
}

base::Result<std::string, matches::SerializeError> matches::serialize_index(const Index& index, EntryTexts& texts)
{
    auto text = serialize_index_text(index, texts);
    if (!text)
        return base::unexpected(std::move(text.error()));
    return text->joined();
}

base::Result<void, matches::SaveError> matches::save_index(const fs::path& folder, const Index& index)
{
    auto bytes = serialize_index(index);
    if (!bytes)
        return base::unexpected(SaveError{bytes.error()});
    std::error_code error;
    fs::create_directories(folder, error);
    if (error)
        return base::unexpected(SaveError{base::IoError{"create", folder, error}});
    auto written = write_atomically(folder, "index.json", *bytes);
    if (!written)
        return base::unexpected(SaveError{written.error()});
    return {};
}
