// What a library of 100,000 matches (or of the counts given) holds in memory, structure by structure, as the launcher
// builds them: the library opened behind the first pages from its "index.json" (the entries, and what the read left
// behind), the entries' texts made ahead of the first write, the places of the ids, the joined rows, and the Matches
// page's list (its rows, their stamps, the list kept for the chunks). Each is given in bytes a match, as the heap's
// figures move across its making, beside the same figures of a library of 10 (the anchor) measured in the same run.
//
//     core_matches_bench_memory_bench [counts, e.g. 10 100000]
#include "core/matches/bench/english.h"
#include "core/matches/bench/made_library.h"
#include "core/matches/bench/played.h"
#include "core/matches/join.h"
#include "core/matches/joined_rows.h"
#include "core/matches/library.h"
#include "core/matches/list_chunks.h"
#include "core/matches/list_view.h"

#include "i18n/resources.h"
#include "i18n/texts.h"

#include "core/page/language_context.h"

#include "platform/resident_size.h"
#include "platform/tests/temp_folder.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <malloc.h>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The bytes the program's allocations hold now, those in the heap and those the allocator mapped alone.
double held_bytes()
{
    const auto info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd);
}

// The resident size of the process, in bytes.
double resident_bytes()
{
    return static_cast<double>(platform::resident_bytes(::getpid()).value_or(0));
}

using matches::bench::reported;

struct Figures {
    std::vector<std::pair<std::string, double>> parts; // (what, bytes held by it)
    std::vector<double> resident_parts; // what the process's resident size grew by with it
    double resident = 0;
};

Figures measure(int count, const fs::path& root, const std::shared_ptr<const i18n::Localizer>& language)
{
    const fs::path folder = root / std::to_string(count);
    fs::remove_all(folder);
    if (!matches::save_index(folder, matches::bench::library_of(count, folder, matches::bench::stand_in_player)))
        throw std::runtime_error("the index could not be written");
    Figures figures;
    malloc_trim(0);
    double before = held_bytes();
    double resident_before = resident_bytes();
    auto step = [&](std::string what) {
        const double now = held_bytes();
        const double resident = resident_bytes();
        figures.parts.emplace_back(std::move(what), now - before);
        figures.resident_parts.push_back(resident - resident_before);
        before = now;
        resident_before = resident;
    };

    auto library = matches::open_library_behind(folder, std::make_shared<matches::NoDemoReader>(),
                                                std::make_shared<matches::NoReplayFolders>());
    library->wait_opened();
    // The opening thread lets go of its last holds a moment after the library is open.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    step("the library opened");
    matches::make_entry_texts_ahead(*library);
    step("the entries' texts");
    {
        auto guard = matches::lock_library(*library);
        matches::find_entry(*guard, matches::bench::id_of(count));
    }
    step("the places of the ids");
    const auto played = reported(count < 100 ? count : 100);
    auto joined = matches::joined_rows(*library, played);
    step("the joined rows");

    matches::DownloadsView downloads;
    matches::RowContext context{language, {}, std::nullopt, true, downloads};
    matches::ListInputs inputs;
    inputs.rows = joined;
    inputs.status = matches::library_status(*library);
    inputs.settings = matches::settings(*library);
    inputs.now = base::Timestamp::now();
    matches::MatchListView view = matches::list_view(context, std::move(inputs));
    step("the list's rows");
    view.rows_revision =
        matches::stamp_rows(*library->row_stamps.lock(), view.rows, std::numeric_limits<std::uint64_t>::max()).revision;
    step("the rows' stamps");
    {
        auto built = std::make_shared<const matches::BuiltList>(
            matches::built_list("en", "/dashboard/matches", view.revision, std::move(view)));
        matches::keep_built_list(*library->built_list.lock(), built);
    }
    step("the list kept for the chunks");
    joined.reset();
    figures.resident = resident_bytes();
    // The whole, as the launcher holds it with its page's list kept.
    library.reset();
    malloc_trim(0);
    fs::remove_all(folder);
    return figures;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<int> counts;
    for (int i = 1; i < argc; ++i)
        counts.push_back(std::atoi(argv[i]));
    if (counts.empty())
        counts = {10, 100000};
    auto registry = matches::bench::english_registry();
    auto language = web::page::language_context(registry, "en");
    const fs::path root = fs::temp_directory_path() / ("matchmem-bench-" + std::to_string(::getpid()));
    platform::testing::remove_on_termination(root);
    std::vector<std::pair<int, Figures>> seen;
    for (int count : counts)
        seen.emplace_back(count, measure(count, root, language.localizer));
    fs::remove_all(root);

    // A table of each part's bytes a match at each count, `of` giving the bytes of a part.
    const auto table = [&seen](const char* heading, double (*of)(const Figures&, std::size_t)) {
        std::printf("%-32s", heading);
        for (const auto& [count, figures] : seen)
            std::printf(" %12d", count);
        std::printf("\n");
        for (std::size_t part = 0; part < seen.front().second.parts.size(); ++part) {
            std::printf("%-32s", seen.front().second.parts[part].first.c_str());
            for (const auto& [count, figures] : seen)
                std::printf(" %12.0f", of(figures, part) / count);
            std::printf("\n");
        }
    };
    table("held, bytes a match", [](const Figures& figures, std::size_t part) { return figures.parts[part].second; });
    std::printf("\n");
    table("resident, bytes a match",
          [](const Figures& figures, std::size_t part) { return figures.resident_parts[part]; });
    std::printf("\n%-32s", "all of them held");
    for (const auto& [count, figures] : seen) {
        double total = 0;
        for (const auto& part : figures.parts)
            total += part.second;
        std::printf(" %12.0f", total / count);
    }
    std::printf("\n%-32s", "resident MB at the end");
    for (const auto& [count, figures] : seen)
        std::printf(" %12.1f", figures.resident / 1e6);
    std::printf("\n");
    return 0;
}
