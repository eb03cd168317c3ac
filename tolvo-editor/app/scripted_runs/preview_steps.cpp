/*
 * Turns one script word and its argument into a change to the run preview held in app.run_preview,
 * or into lines on the script's output. preview_step tries the word against its branches; words
 * that stand for something happening in the run become a RunInput that record hands to the
 * preview, while probe works from the camera and the map's sight surfaces and needs no preview.
 * The script runner comes here with words its own step functions did not take, and the returned
 * bool decides whether it reports the word as unknown.
 */
#include "tolvo-editor/app/scripted_runs/preview_steps.h"

#include "tolvo-editor/app/app.h"
#include "tolvo-editor/app/preview_host.h"
#include "tolvo-editor/app/wire_timeline.h"
#include "tolvo-editor/views/botview/bot_view.h"
#include "arena-format/json/access.h"
#include "tolvo-editor/views/preview/preview.h"
#include "tolvo-editor/views/world/view_state.h"

#include "base/json/number.h"
#include "base/white_space.h"

#include <cmath>
#include <cstdlib>
#include <map>
#include <vector>

namespace editor::debug {

namespace {

// What the bot view shows of each bot of the document: the shown variant's planned motion, when it has one.
std::vector<std::string> view_plan_lines(const app::App& app)
{
    std::vector<std::string> out;
    const std::size_t bots = ::arena::json::array_field(app.document.arena, "Bots").size();
    for (std::size_t i = 0; i < bots; ++i) {
        // A skipped bot leaves no gap in the output, so each line is given the bot's document
        // index i rather than its place in the list.
        if (!botview::shown_variant(app::motions_of(app), i))
            continue;
        if (const auto plan = botview::shown_track(app::motions_of(app), i))
            out.push_back(preview::view_plan_line(i, *plan));
    }
    return out;
}

// May be null, as it is before there is a view state, so the result needs a test before a ray is
// cast.
const sim::bvh::Bvh* sight_role(const app::App& app)
{
    return app.view_state ? sight_surfaces(app.view_state->map).get() : nullptr;
}

// The two numbers are fractions of the view's width and height: 0.5,0.25 in an 800 by 600 view
// casts through 400,150. A probe that cannot be made or hits nothing prints nothing.
void probe(const app::App& app, std::string_view argument, std::ostream& out)
{
    std::vector<float> numbers;
    std::size_t start = 0;
    while (start <= argument.size()) {
        const std::size_t comma = argument.find(',', start);
        const std::string_view part =
            argument.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        // A part that does not read as a number is dropped without a placeholder, so the numbers
        // after it move up one place.
        if (const auto value = preview::read_number(part))
            numbers.push_back(static_cast<float>(*value));
        if (comma == std::string_view::npos)
            break;
        start = comma + 1;
    }
    const sim::bvh::Bvh* sight = sight_role(app);
    if (numbers.size() < 2 || !sight || app.camera.width <= 0 || app.camera.height <= 0)
        return;
    const auto ray = app.camera.screen_ray(app.camera.width * numbers[0], app.camera.height * numbers[1]);
    const auto hit = sight->cast_ray({ray.origin.x, ray.origin.y, ray.origin.z},
                                     {ray.direction.x, ray.direction.y, ray.direction.z}, 100000.0f);
    if (!hit)
        return;
    // t counts lengths of the direction vector: origin 10, direction 0.5 and t 200 give 110.
    const double x = ray.origin.x + hit->t * ray.direction.x;
    const double y = ray.origin.y + hit->t * ray.direction.y;
    const double z = ray.origin.z + hit->t * ray.direction.z;
    out << "preview: probe " << base::json::shortest_f32_text(numbers[0], false) << ','
        << base::json::shortest_f32_text(numbers[1], false) << " -> " << preview::printed("%.0f,%.0f,%.0f", x, y, z)
        << '\n';
}

// Without a preview the input is dropped silently.
void record(app::App& app, sim::run::RunInput input)
{
    if (app.run_preview.preview)
        preview::record_input(*app.run_preview.preview, std::move(input));
}

} // namespace

bool preview_step(app::App& app, std::string_view word, std::string_view argument, std::ostream& out)
{
    using Kind = sim::run::RunInput::Kind;
    static const std::map<std::string_view, Kind> inputs = {
        {"kill", Kind::BotDied}, {"hurt", Kind::BotHurt}, {"see", Kind::PointSeen}, {"enter", Kind::ZoneEntered}};
    if (word == "preview") {
        app::start_preview(app, false, 0);
    } else if (word == "seed") {
        // An unreadable seed still starts a preview, with the same arguments as the plain preview
        // word.
        const auto seed = preview::read_seed(argument);
        app::start_preview(app, seed.has_value(), seed.value_or(0));
    } else if (word == "pvtime") {
        // An argument that is no number moves the playhead to 0.
        if (app.run_preview.preview)
            preview::move_playhead(*app.run_preview.preview, preview::read_number(argument).value_or(0));
    } else if (word == "pvplay") {
        if (app.run_preview.preview) {
            app.run_preview.preview->playing = true;
            // Renewed together with the flag, so that time measured from last_frame starts at this
            // step and not at an older frame.
            app.run_preview.preview->last_frame = std::chrono::steady_clock::now();
        }
    } else if (word == "pvview") {
        app::toggle_player_view(app);
    } else if (word == "pvkills") {
        if (app.run_preview.preview) {
            // Only the exact text "off" turns the option off; an empty argument turns it on.
            const bool on = argument != "off";
            // The option is held by both the preview and its run, so the two change together; a
            // repeated value skips the extra step_run.
            if (on != app.run_preview.preview->fight_kills) {
                app.run_preview.preview->fight_kills = on;
                sim::run::set_lethal_bots(app.run_preview.preview->run, on);
                sim::run::step_run(app.run_preview.preview->run);
            }
        }
    } else if (word == "pvclose") {
        app::close_preview(app);
    } else if (word == "pvseedfocus") {
        if (app.run_preview.preview)
            app.run_preview.preview->focus_seed = true;
    } else if (word == "pvseedtext") {
        if (app.run_preview.preview)
            out << "preview: seed box " << app.run_preview.preview->seed_text << '\n';
    } else if (word == "pvdump") {
        if (app.run_preview.preview)
            for (const auto& line : preview::dump_lines(*app.run_preview.preview, view_plan_lines(app)))
                out << line << '\n';
    } else if (word == "pvevents") {
        // The event log of the preview's panel: the rows fired up to the playhead.
        if (app.run_preview.preview)
            for (const std::string& line : preview::fired_rows(app.run_preview.preview->run))
                out << "preview: fired " << line << '\n';
    } else if (const auto input = inputs.find(word); input != inputs.end()) {
        // An enter with a zone arrives here because the runner's own enter step declines a
        // non-empty argument; a bare enter ends there.
        sim::run::RunInput in;
        in.kind = input->second;
        in.name = std::string(base::trim_white_space(argument));
        record(app, std::move(in));
    } else if (word == "fire") {
        // A trigger that does not parse records nothing, yet the step counts as taken.
        if (auto event = preview::parse_trigger(argument)) {
            sim::run::RunInput in;
            in.kind = Kind::Event;
            in.event = std::move(*event);
            record(app, std::move(in));
        }
    } else if (word == "probe") {
        probe(app, argument, out);
    } else {
        return false;
    }
    // Reached by every recognised word, even one that only printed or found no preview; an unknown
    // word returns before it and leaves the view as it was.
    app.view_dirty = true;
    return true;
}

} // namespace editor::debug
