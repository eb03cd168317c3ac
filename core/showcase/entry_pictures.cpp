/*
 * Answers what an entry folder holds by reading its plan first and then looking at the disk, so an
 * entry without a readable plan yields nothing. read_gameplay_folder reports the stills, poster
 * and clip and judges completeness for the asked part, while read_picture turns a request into a
 * path the plan allows and returns its bytes. cache_size works on the whole showcase folder
 * instead, from the index and the documents folder.
 */
#include "core/showcase/entry_pictures.h"

#include "core/showcase/cache_folders.h"
#include "core/showcase/index.h"
#include "core/showcase/plan.h"
#include "core/showcase/plan_record.h"
#include "core/showcase/trim.h"

#include "base/file.h"
#include "base/overloaded.h"
#include "base/saturating.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>

namespace fs = std::filesystem;

namespace {

// Counts the frame files numbered from `first` up to but not including `first + count`. A missing
// folder gives 0, and an error midway ends the count with what was found so far.
std::uint32_t frames_within(const fs::path& entry, std::uint32_t first, std::uint32_t count)
{
    // Added in 64 bits so that a range near the 32-bit limit cannot wrap around.
    std::uint64_t end = std::uint64_t{first} + count;
    std::uint64_t found = 0;
    std::error_code ec;
    fs::directory_iterator it(entry / "gameplay", ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        auto number = showcase::frame_number(it->path().filename().native());
        if (number && *number >= first && *number < end)
            ++found;
    }
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(found, std::numeric_limits<std::uint32_t>::max()));
}

} // namespace

std::optional<showcase::cache::EntryPictures> showcase::cache::read_gameplay_folder(const fs::path& entry, Part part)
{
    auto plan = read_plan(entry);
    if (!plan)
        return std::nullopt;
    EntryPictures pictures;
    pictures.poster = plan->poster;
    // Every still is reported whatever the part; the part narrows only `wanted`, which decides
    // completeness.
    for (const PlanStill& still : plan->stills)
        pictures.stills.push_back({still.id, still.kind, has_picture(entry, still.id)});
    std::vector<std::string> wanted;
    if (part == Part::poster) {
        if (plan->poster)
            wanted.push_back(*plan->poster);
    } else if (part == Part::lead) {
        // The lead part waits for one still: "start" when the plan has it, else the poster, else
        // none.
        bool has_start = std::any_of(plan->stills.begin(), plan->stills.end(),
                                     [](const PlanStill& still) { return still.id == "start"; });
        if (has_start)
            wanted.push_back("start");
        else if (plan->poster)
            wanted.push_back(*plan->poster);
    } else {
        for (const PlanStill& still : plan->stills)
            wanted.push_back(still.id);
    }
    std::optional<render::helper::PlanGameplay> clip;
    if (part != Part::poster && plan->gameplay)
        clip = read_gameplay_text(*plan->gameplay);
    if (clip) {
        ShowcaseGameplay gameplay;
        // The lead part counts only the cut: with first 120 and 60 frames, files 120 to 179 count
        // towards `done`. The rate, length, marks and the rest still come from the whole clip.
        gameplay.frames = part == Part::lead ? clip->cut.frames : clip->frames;
        gameplay.first = part == Part::lead ? clip->cut.first : 0;
        gameplay.done = frames_within(entry, gameplay.first, gameplay.frames);
        gameplay.fps = clip->fps;
        gameplay.seconds = clip->seconds;
        gameplay.marks = clip->marks;
        gameplay.difficulty = clip->difficulty;
        gameplay.kills = clip->kills;
        pictures.gameplay = gameplay;
    }
    // A wanted id that is not among the plan's stills, such as an unlisted poster, keeps the entry
    // incomplete.
    bool stills_done = std::all_of(wanted.begin(), wanted.end(), [&](const std::string& id) {
        return std::any_of(pictures.stills.begin(), pictures.stills.end(),
                           [&](const ShowcaseStill& still) { return still.id == id && still.done; });
    });
    bool frames_done = !pictures.gameplay || pictures.gameplay->done >= pictures.gameplay->frames;
    // The check for stills matters because all_of over an empty list is true, which would make an
    // empty plan complete.
    pictures.complete = !plan->stills.empty() && stills_done && frames_done;
    return pictures;
}

std::optional<std::string> showcase::cache::read_picture(const fs::path& entry, const PictureRequest& request)
{
    auto plan = read_plan(entry);
    if (!plan)
        return std::nullopt;
    // An exact match against the plan's ids comes before any path is built from the requested
    // name.
    auto listed = [&](const std::string& id) {
        return std::any_of(plan->stills.begin(), plan->stills.end(), [&](const PlanStill& s) { return s.id == id; });
    };
    std::optional<fs::path> file = std::visit(
        base::Overloaded{
            [&](const FullPicture& still) -> std::optional<fs::path> {
                return listed(still.still) ? std::optional(entry / (still.still + ".jpg")) : std::nullopt;
            },
            [&](const Thumbnail& still) -> std::optional<fs::path> {
                return listed(still.still) ? std::optional(entry / (still.still + ".thumb.jpg")) : std::nullopt;
            },
            [&](const GameplayFrame& frame) -> std::optional<fs::path> {
                auto clip = plan->gameplay ? read_gameplay_text(*plan->gameplay) : std::nullopt;
                // Frame numbers start at 0, so a clip of 300 frames ends at 299, read from
                // "000299.jpg".
                if (!clip || frame.number >= clip->frames)
                    return std::nullopt;
                // Padded to the six digits that frame_number requires at least.
                return entry / "gameplay" / fmt::format("{:06}.jpg", frame.number);
            },
        },
        request);
    if (!file)
        return std::nullopt;
    // A still is 1280 x 720 and a frame 960 x 540 at JPEG quality 85 or less: a few hundred kilobytes.
    constexpr std::uintmax_t picture_limit = 16 * 1024 * 1024;
    auto bytes = base::read_file(*file, picture_limit);
    if (!bytes)
        return std::nullopt;
    return std::move(*bytes);
}

// Entry sizes come from the index as recorded, not measured again; an unreadable index counts as 0
// and the documents are still added.
std::uint64_t showcase::cache_size(const fs::path& root)
{
    std::uint64_t total = 0;
    if (auto index = cache::read_index(root))
        total = cache::total_bytes(*index);
    return base::saturating_add(total, cache::size_on_disk(root / "documents"));
}
