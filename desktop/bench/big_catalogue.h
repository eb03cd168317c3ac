#pragma once
// A copy of the web API stand-in's fixtures whose training catalogue holds as many arenas and sets as a benchmark
// asks for, beside the fixtures' own: rows shaped like theirs, in the proportions a grown service has (mostly
// other players' published work, a tenth of the arenas and a quarter of the sets the player's own, some of those a
// team's), each with the document the stand-in wants for it.
#include "desktop/tests/gui/dev_api.h"

#include "base/file.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>

namespace desktop::bench {

// A count of 0 leaves that fixture list as it was copied.
struct Catalogue {
    int arenas = 0; // beside the fixtures' own
    int sets = 0;
};

namespace catalogue_detail {

namespace fs = std::filesystem;

// The most read of one fixture list: the stand-in's own, a few KB.
inline constexpr std::uintmax_t fixture_list_limit = std::uintmax_t{1} << 20;

inline constexpr std::string_view player = "76561198012345678";
inline constexpr std::string_view other_player = "76561198087654321";
// A whole JSON object, put into a row as it stands; passing it through json_text would break the
// row.
inline constexpr std::string_view team = R"({"id": "3f2a9c1e-7b4d-4e8a-b5c6-0d1e2f3a4b5c", "name": "Falcon Five"})";
// Each name starts with a three-letter prefix that the row names cut off with substr(3), so
// "de_mirage" reads "mirage". Seven maps against five categories share no factor, so 35 arenas in
// a row meet every pairing.
inline constexpr std::string_view maps[] = {"de_mirage", "de_inferno", "de_dust2", "de_nuke",
                                            "de_ancient", "de_anubis", "de_vertigo"};
inline constexpr std::string_view categories[] = {"retake", "utility", "duels", "holds", "aim"};

// The kind has to be a hex digit for the id to keep a UUID's form, and it keeps arenas ('b') and
// sets ('c') apart. The number is written in hex: uuid('b', 26) ends in 00000000001a. The 36
// characters and the closing null fit the buffer.
inline std::string uuid(char kind, int n)
{
    char text[40];
    std::snprintf(text, sizeof text, "%c0000000-0000-4000-8000-%012x", kind, static_cast<unsigned>(n));
    return text;
}

// Only adds the quotes and escapes nothing, so the text must hold no quote, backslash or control
// character.
inline std::string json_text(std::string_view text) { return "\"" + std::string(text) + "\""; }

// Replaces a file that is already there. The folder must exist, as the stream does not make it; a
// failed open shows in the same check as a failed write.
inline void write(const fs::path& file, const std::string& text)
{
    std::ofstream out(file, std::ios::binary);
    out << text;
    if (!out)
        throw std::runtime_error("cannot write " + file.string());
}

// The fixture list `file` with `rows` (each a JSON object, joined by commas) appended.
inline void append_rows(const fs::path& file, const std::string& rows)
{
    auto text = base::read_file(file, fixture_list_limit);
    if (!text)
        throw std::runtime_error(text.error().to_string());
    auto end = text->rfind(']');
    if (end == std::string::npos)
        throw std::runtime_error(file.string() + " holds no list");
    // Whatever follows the last bracket is replaced. The comma goes in unconditionally, so the
    // list must already hold a row and `rows` must not be empty: "[a]" with "b,c" becomes
    // "[a,b,c]".
    write(file, text->substr(0, end) + "," + rows + "]\n");
}

inline void add_arenas(const fs::path& training, int count)
{
    std::string rows;
    for (int i = 0; i < count; ++i) {
        const std::string id = uuid('b', i);
        const std::string map(maps[i % std::size(maps)]);
        const bool own = i % 10 == 3;
        // Every such index also ends in 3, so a team's arena is always the player's own. Of
        // indexes 0 to 39 the player owns 3, 13, 23 and 33: 3 and 23 are published, 13 and 33 are
        // private, and 13 is the team's.
        const bool team_arena = i % 40 == 13;
        const bool published = !own || i % 20 == 3;
        const std::string owner = own ? json_text(player) : json_text(other_player);
        const std::string name = "Drill " + std::to_string(i + 1) + " on " + map.substr(3);
        if (i != 0)
            rows += ',';
        rows += "{\"id\":" + json_text(id) + ",\"name\":" + json_text(name) + ",\"map\":" + json_text(map) +
                ",\"tags\":[\"drill\"],\"ranked\":null,\"format\":2,\"owner\":" + owner +
                ",\"owner_name\":" + json_text(own ? "Nova" : "Kite") + ",\"revision\":1,\"rules_revision\":\"3\"" +
                ",\"visibility\":" + json_text(published ? "published" : "private") +
                ",\"official\":false,\"rated\":false,\"updated_at\":\"2025-03-01T12:00:00Z\",\"category\":" +
                json_text(categories[i % std::size(categories)]) +
                ",\"brief\":\"Bots peek one after the other from the usual angles.\",\"zeduva_count\":0" +
                ",\"published_at\":" + (published ? std::string("\"2025-03-01T12:00:00Z\"") : "null") +
                ",\"changes_required\":false,\"votes_up\":" + std::to_string(i % 97) +
                ",\"votes_down\":" + std::to_string(i % 7) + ",\"my_vote\":null,\"my_vote_changed\":false" +
                ",\"can_vote\":" + (published && !own ? "true" : "false") +
                ",\"team\":" + (team_arena ? std::string(team) : "null") + ",\"author\":" + owner +
                ",\"author_name\":" + json_text(own ? "Nova" : "Kite") +
                ",\"may_change\":" + (own ? "true" : "false") + "}";
        // Repeats the row's id, map, name, owner and revision under the document's capitalised
        // keys; a change to one belongs in the other too.
        write(training / "arena-documents" / (id + ".json"),
              "{\"Id\":" + json_text(id) + ",\"Map\":" + json_text(map) + ",\"Name\":" + json_text(name) +
                  ",\"Format\":2,\"Tags\":[\"drill\"],\"Owner\":" + owner +
                  ",\"Revision\":1,\"RulesRevision\":\"3\"}\n");
    }
    // With no rows the splice would leave a comma before the closing bracket, which is not valid
    // JSON.
    if (count > 0)
        append_rows(training / "arenas.json", rows);
}

// `arenas` must be the count given to add_arenas, since the ids are worked out from it and not
// looked up.
inline void add_sets(const fs::path& training, int arenas, int count)
{
    std::string rows;
    for (int i = 0; i < count; ++i) {
        const std::string id = uuid('c', i);
        const std::string map(maps[i % std::size(maps)]);
        const bool own = i % 4 == 1;
        // The player's sets are at 1, 5, 9, 13 and so on, all private; every second one, from 5,
        // is the team's.
        const bool team_set = own && i % 8 == 5;
        const std::string owner = own ? json_text(player) : json_text(other_player);
        const std::string name = "Routine " + std::to_string(i + 1) + " for " + map.substr(3);
        std::string ids;
        // Each set takes the next three added arenas, going round at the end: with 10 arenas set 0
        // holds 0, 1, 2 and set 3 holds 9, 0, 1. Fewer than three arenas repeat within a set. The
        // check on `arenas` also keeps the remainder from dividing by zero.
        for (int k = 0; k < 3 && arenas > 0; ++k)
            ids += (k != 0 ? "," : "") + json_text(uuid('b', (i * 3 + k) % arenas));
        // Matches the number of ids the loop wrote, repeats included.
        const int held = arenas > 0 ? 3 : 0;
        if (i != 0)
            rows += ',';
        rows += "{\"id\":" + json_text(id) + ",\"name\":" + json_text(name) + ",\"map\":" + json_text(map) +
                ",\"owner\":" + owner + ",\"owner_name\":" + json_text(own ? "Nova" : "Kite") +
                ",\"revision\":1,\"visibility\":" + json_text(own ? "private" : "published") +
                ",\"official\":false,\"updated_at\":\"2025-03-01T12:00:00Z\",\"arena_ids\":[" + ids +
                "],\"maps\":[" + json_text(map) + "],\"description\":\"Three drills in a row, twice.\"" +
                ",\"categories\":[\"aim\"],\"arena_count\":" + std::to_string(held) +
                ",\"saves\":" + std::to_string(i % 300) + ",\"saved\":" + (i % 9 == 2 ? "true" : "false") +
                ",\"published_at\":" + (own ? std::string("null") : "\"2025-03-01T12:00:00Z\"") +
                ",\"changes_required\":false,\"votes_up\":" + std::to_string(i % 53) +
                ",\"votes_down\":" + std::to_string(i % 5) + ",\"my_vote\":null,\"my_vote_changed\":false" +
                ",\"can_vote\":" + (own ? "false" : "true") +
                ",\"team\":" + (team_set ? std::string(team) : "null") + ",\"author\":" + owner +
                ",\"author_name\":" + json_text(own ? "Nova" : "Kite") + ",\"may_change\":" + (own ? "true" : "false") +
                "}";
        write(training / "set-documents" / (id + ".json"),
              "{\"Id\":" + json_text(id) + ",\"Name\":" + json_text(name) +
                  ",\"Description\":\"Three drills in a row, twice.\",\"Map\":" + json_text(map) +
                  ",\"Owner\":" + (own ? json_text(player) : json_text(other_player)) + ",\"Revision\":1,\"ArenaIds\":[" +
                  ids + "],\"RandomOrder\":false,\"Repeat\":2,\"Endless\":false,\"AutoSkipAfter\":0}\n");
    }
    if (count > 0)
        append_rows(training / "sets.json", rows);
}

} // namespace catalogue_detail

// Writes the stand-in's fixtures with `catalogue` added into `folder` (made afresh) and gives it; throws with the
// reason when a file cannot be read or written.
inline std::filesystem::path write_catalogue(const std::filesystem::path& folder, Catalogue catalogue)
{
    namespace fs = std::filesystem;
    // Deletes all that the folder held, so pass one that belongs to the benchmark. The copy needs
    // this, as without an overwrite option it fails on files that already exist.
    fs::remove_all(folder);
    fs::copy(testing::DevApi::default_fixtures(), folder, fs::copy_options::recursive);
    const fs::path training = folder / "training";
    catalogue_detail::add_arenas(training, catalogue.arenas);
    catalogue_detail::add_sets(training, catalogue.arenas, catalogue.sets);
    return folder;
}

} // namespace desktop::bench
