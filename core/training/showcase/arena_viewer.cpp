/*
 * Prepares the showcase viewer of one arena: which picture or clip is shown large, which picks
 * stand beside it, the captions below and the JSON config for the page's script. arena_viewer
 * writes the config first, since the empty viewer needs it too, then labels the stills, chooses
 * what to show and fills the rest from that choice. The small helpers for clip progress, picture
 * paths, seconds and the config can be called on their own.
 */
#include "core/training/showcase/arena_viewer.h"

#include "core/training/showcase/empty_viewer.h"

#include "base/json/writer.h"
#include "base/percent_encoding.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using ::showcase::ShowcaseEntryState;
using ::showcase::ShowcaseStill;
using i18n::localizer::text;

// Gives the text id for a still's kind, or an empty view for an unknown kind, which arena_viewer
// takes as a sign to leave the still out.
std::string_view still_label_id(std::string_view kind)
{
    if (kind == "start")
        return "showcase-still-start";
    if (kind == "overview")
        return "showcase-still-overview";
    if (kind == "view")
        return "showcase-still-view";
    return {};
}

// The strip beside the large picture has room for this many stills; a plan's further views are not offered.
constexpr std::size_t most_strip_stills = 4;

// The pointer refers to an entry of the caller's state, which must outlive this.
struct Labelled {
    const ShowcaseStill* still;
    std::string label;
};

} // namespace

// A clip whose frame count is still zero is not complete, whatever done says.
bool training::showcase::clip_complete(const ::showcase::ShowcaseGameplay& clip)
{
    return clip.frames > 0 && clip.done >= clip.frames;
}

// Rounds down, so 999 of 1000 frames gives 99 and a started clip reads 100 only when every frame
// is done. The product is taken in 64 bits because done * 100 can pass the 32-bit range, and done
// is capped so the result never exceeds 100.
std::uint32_t training::showcase::clip_percent(const ::showcase::ShowcaseGameplay& clip)
{
    if (clip.frames == 0)
        return 100;
    return static_cast<std::uint32_t>(std::uint64_t{std::min(clip.done, clip.frames)} * 100 / clip.frames);
}

// Arena and key are encoded one by one, so the slashes written here remain the only separators the
// function adds.
std::string training::showcase::arena_picture_base(std::string_view arena, std::string_view key)
{
    return "/showcase/arena/" + base::encode_path_segment(arena) + "/" + base::encode_path_segment(key);
}

// Rounds to tenths and drops a zero decimal: 12.34 becomes 123 tenths and is formatted as 12.3,
// while 12.02 becomes 120 tenths and is formatted as 12.
std::string training::showcase::seconds_text(double seconds, const i18n::Localizer& localizer)
{
    double value = seconds > 0 ? seconds : 0; // NaN compares false and becomes 0 too
    double tenths = std::round(value * 10);
    // Converting a double beyond the range of uint32_t is undefined behaviour, so the range is
    // tested first; a value too large, infinity included, counts as 0.
    std::uint32_t count = tenths <= double(std::numeric_limits<std::uint32_t>::max()) ? std::uint32_t(tenths) : 0;
    if (count % 10 == 0)
        return i18n::localizer::format_number(localizer, count / 10);
    return i18n::localizer::format_decimal(localizer, count, 1);
}

std::string training::showcase::gameplay_shot_label(const i18n::Localizer& localizer, std::string_view shot_id)
{
    return i18n::localizer::text_with_args(localizer, "showcase-gameplay-shot", {{"shot", text(localizer, shot_id)}});
}

// Writes one JSON object with the keys kind, asks, states, view, chapters and texts. Every key is
// present on each call, with null or an empty array where there is nothing to say. If the writer
// reports a failure, the result is an empty string.
std::string training::showcase::viewer_controls(const i18n::Localizer& localizer, std::string_view kind,
                                                std::span<const ::showcase::ShowcaseAsk> asks,
                                                std::span<const ShowcaseEntryState> states,
                                                const std::optional<std::string>& view,
                                                std::span<const ViewerChapter> chapters)
{
    base::json::Writer writer;
    writer.begin_object().key("kind").string(kind).key("asks").begin_array();
    for (const ::showcase::ShowcaseAsk& ask : asks)
        ::showcase::write_json(writer, ask);
    // The states whole, as the states route answers them: the script builds the clip's playlist from them and
    // compares later answers with them.
    writer.end_array().key("states").begin_array();
    for (const ShowcaseEntryState& state : states)
        ::showcase::write_json(writer, state);
    writer.end_array().key("view");
    view ? writer.string(*view) : writer.null();
    writer.key("chapters").begin_array();
    for (const ViewerChapter& chapter : chapters) {
        writer.begin_object().key("arena").string(chapter.arena).key("href").string(chapter.href);
        writer.key("caption").begin_array();
        for (const std::string& line : chapter.caption)
            writer.string(line);
        writer.end_array().end_object();
    }
    writer.end_array().key("texts").begin_object();
    writer.key("play").string(text(localizer, "showcase-play"));
    writer.key("pause").string(text(localizer, "showcase-pause"));
    writer.key("gameplay").string(text(localizer, "showcase-gameplay"));
    writer.key("start").string(text(localizer, "showcase-still-start"));
    writer.key("alt_gameplay").string(text(localizer, "showcase-alt-gameplay"));
    writer.key("alt_start").string(text(localizer, "showcase-alt-start"));
    // The script names the clip's shot in the tag by these texts while it plays; only the zeduva page's clip has
    // shots.
    writer.key("shots").begin_array();
    if (kind == "zeduva")
        for (const char* id : {"showcase-shot-throw", "showcase-shot-flight", "showcase-shot-landing"})
            writer.string(gameplay_shot_label(localizer, id));
    writer.end_array();
    writer.end_object().end_object();
    auto written = std::move(writer).finish();
    return written ? *written : std::string();
}

// Chooses what is shown large in this order: the clip or drawn still named by view, the complete
// clip, the drawn poster, the first drawn still. If none exists, it returns the empty viewer.
training::showcase::ShowcaseViewer training::showcase::arena_viewer(const i18n::Localizer& localizer,
                                                                   const ShowcaseEntryState& state,
                                                                   std::string_view title,
                                                                   std::string_view game_address,
                                                                   const std::optional<std::string>& view,
                                                                   bool note_due,
                                                                   std::optional<std::int32_t> revision)
{
    const ::showcase::ShowcaseAsk ask{state.arena, state.zeduva, ::showcase::Part::all, revision};
    std::string config = viewer_controls(localizer, "arena", std::span(&ask, 1), std::span(&state, 1), view);
    std::optional<std::string> note;
    if (note_due)
        note = text(localizer, "showcase-owner-no-solution");
    // Reads note and config by reference, so it may only be called before both are moved into the
    // viewer below.
    auto state_only = [&] {
        std::optional<std::string_view> shown_note;
        if (note)
            shown_note = *note;
        return empty_arena_viewer({localizer, state, title, game_address, shown_note, config});
    };
    // Without a key no picture path can be built.
    if (!state.key || state.status == ::showcase::ShowcaseStatus::unavailable)
        return state_only();

    const std::string base = arena_picture_base(state.arena, *state.key);
    std::vector<Labelled> stills;
    // The limit counts accepted stills, so one of unknown kind takes no place in the strip.
    for (std::size_t i = 0; i < state.stills.size() && stills.size() < most_strip_stills; ++i) {
        std::string_view id = still_label_id(state.stills[i].kind);
        if (id.empty())
            continue;
        // The number is the still's position among all stills, not among the views: after a start
        // and an overview, the first view is numbered 3.
        std::string label = state.stills[i].kind == "view"
                                ? i18n::localizer::text_with_numbers(localizer, id, {{"n", double(i + 1)}})
                                : text(localizer, id);
        stills.push_back({&state.stills[i], std::move(label)});
    }
    // Finds an offered still by id, but only once it is done. The returned pointer refers into
    // stills, which must not grow from here on.
    auto drawn = [&](std::string_view name) -> const Labelled* {
        for (const Labelled& labelled : stills)
            if (labelled.still->id == name && labelled.still->done)
                return &labelled;
        return nullptr;
    };
    const Labelled* first_drawn = nullptr;
    for (const Labelled& labelled : stills)
        if (labelled.still->done) {
            first_drawn = &labelled;
            break;
        }
    const auto& clip = state.gameplay;
    bool clip_complete = clip && training::showcase::clip_complete(*clip);
    const Labelled* poster = state.poster ? drawn(*state.poster) : nullptr;

    bool show_clip = false;
    const Labelled* shown = nullptr;
    // A view that names an unfinished clip, an unfinished still or nothing known is no error; the
    // choice falls through to the defaults.
    if (view == "gameplay" && clip_complete)
        show_clip = true;
    else if (view && drawn(*view))
        shown = drawn(*view);
    else if (clip_complete)
        show_clip = true;
    else if (poster)
        shown = poster;
    else if (first_drawn)
        shown = first_drawn;
    else
        return state_only();

    ShowcaseViewer viewer;
    viewer.kind = "arena";
    viewer.config = std::move(config);
    viewer.note = std::move(note);
    // The still picture that stands for the clip, both under the canvas and as its thumbnail. It
    // may be null when the clip is complete but no still is drawn, and then both pictures stay
    // unset.
    const Labelled* cover = poster ? poster : first_drawn;
    if (show_clip) {
        if (cover)
            viewer.picture = base + "/" + cover->still->id + ".jpg";
        viewer.alt = text(localizer, "showcase-alt-gameplay");
        viewer.tag = text(localizer, "showcase-gameplay");
        viewer.canvas = true;
    } else {
        viewer.picture = base + "/" + shown->still->id + ".jpg";
        viewer.tag = shown->label;
        viewer.alt = shown->still->kind == "overview" ? text(localizer, "showcase-alt-overview")
                     : shown->still->kind == "start"  ? text(localizer, "showcase-alt-start")
                                                      : shown->label;
    }
    // The clip's pick goes ahead of the stills. Until the clip is complete the pick has no link
    // and shows its percentage instead.
    if (clip) {
        ShowcasePick pick{.id = "gameplay", .label = text(localizer, "showcase-gameplay")};
        pick.clip = true;
        if (clip_complete) {
            pick.href = "?view=gameplay";
            pick.current = show_clip;
            if (cover)
                pick.picture = base + "/" + cover->still->id + ".thumb.jpg";
        } else {
            pick.pending = std::to_string(clip_percent(*clip)) + "%";
            pick.progress = true;
        }
        viewer.picks.push_back(std::move(pick));
    }
    for (const Labelled& labelled : stills) {
        ShowcasePick pick{.id = labelled.still->id, .label = labelled.label};
        if (labelled.still->done) {
            pick.picture = base + "/" + labelled.still->id + ".thumb.jpg";
            pick.href = "?view=" + base::encode_path_segment(labelled.still->id);
            // Compares addresses, which works because shown points into this same vector; while
            // the clip is shown it is null and no still is marked.
            pick.current = &labelled == shown;
        } else {
            pick.pending = "…";
        }
        viewer.picks.push_back(std::move(pick));
    }
    if (!clip) {
        viewer.captions.push_back(text(localizer, "showcase-caption-stills"));
    } else if (clip_complete) {
        // The length of the drawn part, with the rate raised to at least 1 to avoid dividing by
        // zero. With 600 frames at 30 per second it is 20 seconds: a clip of 45 seconds gets the
        // "first" caption with both lengths, while one of 20.3 is within the half second allowed
        // and gets the plain one.
        double drawn_seconds = double(clip->frames) / std::max<std::uint32_t>(clip->fps, 1);
        std::string length = seconds_text(clip->seconds, localizer);
        if (clip->seconds > drawn_seconds + 0.5)
            viewer.captions.push_back(i18n::localizer::text_with_args(
                localizer, "showcase-caption-first",
                {{"shown", seconds_text(drawn_seconds, localizer)}, {"seconds", length}}));
        else
            viewer.captions.push_back(
                i18n::localizer::text_with_args(localizer, "showcase-caption-seconds", {{"seconds", length}}));
        viewer.captions.push_back(text(localizer, "showcase-caption-solution"));
        std::string level = clip->difficulty;
        std::transform(level.begin(), level.end(), level.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        // Only a listed level gets a caption, so no text id is built from an unknown word. The
        // comparison ignores case, as level was lowered above.
        for (const char* known : {"easy", "normal", "hard", "expert", "nightmare", "smart"})
            if (level == known)
                viewer.captions.push_back(i18n::localizer::text_with_args(
                    localizer, "showcase-caption-level",
                    {{"name", text(localizer, "showcase-difficulty-" + level)}}));
        viewer.captions.push_back(
            i18n::localizer::text_with_numbers(localizer, "showcase-caption-kills", {{"count", double(clip->kills)}}));
    } else {
        viewer.captions.push_back(text(localizer, "showcase-rendering"));
        // Taken between the two pushes, so it is the index of the percentage caption that follows.
        viewer.progress_part = viewer.captions.size();
        viewer.captions.push_back(std::to_string(clip_percent(*clip)) + "%");
        viewer.drawing = clip_percent(*clip);
    }
    // Added after whichever captions were chosen above, so it does not shift progress_part.
    if (state.status == ::showcase::ShowcaseStatus::paused)
        viewer.captions.push_back(text(localizer, "showcase-paused"));
    return viewer;
}
