/*
 * Builds the viewer of one zeduva entry from its stills and its optional clip. zeduva_viewer
 * collects the step stills, picks a drawn one as fallback, then decides between the clip and a
 * still; picture, tag and captions follow that choice, while the strip lists the clip, if there is
 * one, and the steps either way. An entry without a key, an unavailable one or one without a drawn
 * step returns early with the state line. The small functions before it supply picture addresses
 * and the message ids of the step kinds.
 */
#include "core/training/showcase/zeduva_viewer.h"

#include "core/training/showcase/arena_viewer.h"
#include "core/training/showcase/empty_viewer.h"

#include "base/percent_encoding.h"

#include <span>
#include <vector>

namespace {

using ::showcase::ShowcaseEntryState;
using ::showcase::ShowcaseStill;
using i18n::localizer::text;

struct Step {
    const ShowcaseStill* still;
    std::string label; // "2 · Aim here"
};

} // namespace

std::string training::showcase::zeduva_picture_base(std::string_view arena, std::string_view zeduva,
                                                    std::string_view key)
{
    return "/showcase/zeduva/" + base::encode_path_segment(arena) + "/" + base::encode_path_segment(zeduva) + "/" +
           base::encode_path_segment(key);
}

std::string training::showcase::picture_path(std::string_view base, std::string_view name, bool thumbnail)
{
    std::string path(base);
    path += '/';
    path += name;
    path += thumbnail ? ".thumb.jpg" : ".jpg";
    return path;
}

// The lambda keeps a reference to the string, so base must be a named string that outlives the
// returned function; a temporary would leave it dangling.
training::showcase::PicturePath training::showcase::picture_paths(const std::string& base)
{
    return [&base](std::string_view name, bool thumbnail) { return picture_path(base, name, thumbnail); };
}

// Doubles as the filter for steps: zeduva_viewer leaves out a still whose kind gives an empty id
// here. A new step kind needs an entry both here and in step_alt_id.
std::string_view training::showcase::step_label_id(std::string_view kind)
{
    if (kind == "landing")
        return "showcase-step-landing";
    if (kind == "aim")
        return "showcase-step-aim";
    if (kind == "stand")
        return "showcase-step-stand";
    return {};
}

std::string_view training::showcase::step_alt_id(std::string_view kind)
{
    if (kind == "landing")
        return "showcase-alt-landing";
    if (kind == "aim")
        return "showcase-alt-aim";
    if (kind == "stand")
        return "showcase-alt-stand";
    return {};
}

training::showcase::ShowcaseViewer training::showcase::zeduva_viewer(const ZeduvaViewerRequest& request)
{
    const i18n::Localizer& localizer = request.localizer;
    const ShowcaseEntryState& state = request.state;
    std::string config =
        viewer_controls(localizer, "zeduva", std::span(&request.ask, 1), std::span(&state, 1), request.view);
    // Copies the configuration, which is moved into the viewer further down; the lambda may be
    // called only before that move.
    auto state_only = [&] {
        ShowcaseViewer viewer;
        viewer.kind = "zeduva";
        viewer.empty = state_text(localizer, state.status, state.reason, request.heading, request.game_address);
        viewer.config = config;
        return viewer;
    };
    if (!state.key || state.status == ::showcase::ShowcaseStatus::unavailable)
        return state_only();

    // The steps are the plan's stills of the kinds stand, aim and landing, numbered in the plan's order.
    std::vector<Step> steps;
    // Undrawn steps are numbered too, so a number stays the same as drawing goes on. Stills of the
    // kinds stand, start and aim give "1 ·" for stand and "2 ·" for aim.
    for (const ShowcaseStill& still : state.stills) {
        std::string_view id = step_label_id(still.kind);
        if (id.empty())
            continue;
        steps.push_back({&still, std::to_string(steps.size() + 1) + " · " + text(localizer, id)});
    }
    // The returned pointer refers into steps, which is not added to from here on; growing it could
    // invalidate aim, candidate and shown.
    auto drawn = [&](std::string_view name) -> const Step* {
        for (const Step& step : steps)
            if (step.still->id == name && step.still->done)
                return &step;
        return nullptr;
    };
    const Step* aim = nullptr;
    for (const Step& step : steps)
        if (!aim && step.still->kind == "aim" && step.still->done)
            aim = &step;
    // The fallback is the first drawn aim, then the poster if it is a drawn step, then the first
    // drawn step in plan order.
    const Step* candidate = aim;
    if (!candidate && state.poster)
        candidate = drawn(*state.poster);
    for (const Step& step : steps)
        if (!candidate && step.still->done)
            candidate = &step;
    if (!candidate)
        return state_only();

    const auto& clip = state.gameplay;
    const bool complete = clip && clip_complete(*clip);
    const Step* shown = nullptr;
    const bool clip_asked = request.view && *request.view == "gameplay";
    if (request.view && !clip_asked)
        shown = drawn(*request.view);
    // The clip plays only when asked for; the page opens on the aim still.
    bool show_clip = clip_asked && complete;
    // A view naming an undrawn or unknown step, or a clip that is not complete, ends up with the
    // fallback. Afterwards either show_clip is true or shown is set, which the still branch relies
    // on.
    if (!shown && !show_clip)
        shown = candidate;

    const std::string base = zeduva_picture_base(state.arena, *state.zeduva, *state.key);
    const PicturePath path = picture_paths(base);
    ShowcaseViewer viewer;
    viewer.kind = "zeduva";
    viewer.config = std::move(config);
    if (show_clip) {
        viewer.canvas = true;
        if (aim)
            viewer.picture = path(aim->still->id, false);
        viewer.alt = text(localizer, "showcase-alt-zeduva-gameplay");
        viewer.tag = clip->marks.empty() ? text(localizer, "showcase-gameplay")
                                         : gameplay_shot_label(localizer, "showcase-shot-throw");
        for (std::string_view label : {request.grenade, request.technique})
            if (!label.empty())
                viewer.captions.emplace_back(label);
        viewer.captions.push_back(i18n::localizer::text_with_args(
            localizer, "showcase-caption-seconds", {{"seconds", seconds_text(clip->seconds, localizer)}}));
    } else {
        viewer.picture = path(shown->still->id, false);
        viewer.alt = text(localizer, step_alt_id(shown->still->kind));
        viewer.tag = shown->label;
        viewer.captions.push_back(shown->label);
        if (shown->still->kind == "aim")
            viewer.captions.push_back(text(localizer, "showcase-caption-aim"));
        // A planned landing still suppresses the remark even before it is drawn.
        bool landing_still = false;
        for (const ShowcaseStill& still : state.stills)
            landing_still = landing_still || still.kind == "landing";
        if (request.landing && !landing_still)
            viewer.captions.emplace_back(*request.landing);
        if (clip && !complete) {
            viewer.captions.push_back(text(localizer, "showcase-rendering"));
            // Taken before the percentage is added, so it is that piece's index: with the step
            // label, the aim line and the rendering line in front it is 3. Further pieces may be
            // added after it but not before.
            viewer.progress_part = viewer.captions.size();
            viewer.captions.push_back(std::to_string(clip_percent(*clip)) + "%");
            viewer.drawing = clip_percent(*clip);
        }
    }

    if (clip) {
        ShowcasePick pick{.id = "gameplay", .label = text(localizer, "showcase-gameplay")};
        pick.clip = true;
        // The pick's thumbnail is the aim still, so a complete clip without it waits at its 100%.
        if (complete && aim) {
            pick.href = "?view=gameplay";
            pick.picture = path(aim->still->id, true);
            pick.current = show_clip;
        } else {
            pick.pending = std::to_string(clip_percent(*clip)) + "%";
            pick.progress = !complete;
        }
        viewer.picks.push_back(std::move(pick));
    }
    for (const Step& step : steps) {
        ShowcasePick pick{.id = step.still->id, .label = step.label};
        if (step.still->done) {
            pick.href = "?view=" + base::encode_path_segment(step.still->id);
            pick.picture = path(step.still->id, true);
            // Compares addresses, so the loop must go by reference. While the clip is shown, shown
            // is null and no step is marked.
            pick.current = &step == shown;
        } else {
            pick.pending = "…";
        }
        viewer.picks.push_back(std::move(pick));
    }
    if (state.status == ::showcase::ShowcaseStatus::paused)
        viewer.captions.push_back(text(localizer, "showcase-paused"));
    return viewer;
}
