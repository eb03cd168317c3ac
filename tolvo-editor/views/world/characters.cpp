/*
 * Works out which agent and weapon models the arena needs, loads each on a worker thread, and
 * hands the results to the renderer and to the pose data. On the frame's side, `request_models`
 * turns the wanted list into requests and starts the threads, and `poll_characters` drains their
 * answers. The two sides meet in the `CharacterChannel`, while `CharacterLoads` holds what the
 * frame remembers: names asked for, models loaded, and each bot's kept part of the wanted list.
 * The catalog and the models may arrive in either order, so both arrivals attach models to the
 * poses.
 */
#include "tolvo-editor/views/world/characters.h"
#include "tolvo-editor/views/world/kept_by_item.h"

#include "tolvo-editor/views/world/view_state.h"
#include "tolvo-editor/views/world/world_inputs.h"
#include "tolvo-editor/views/shared/view_renderer.h"
#include "tolvo-editor/document/objects/bot.h"
#include "tolvo-editor/document/objects/variant.h"
#include "tolvo-editor/document/weapons.h"
#include "tolvo-editor/views/world/character_poses.h"
#include "tolvo-editor/views/botview/bot_view.h"
#include "tolvo-editor/views/world/playhead_overlay.h"
#include "tolvo-editor/document/derived_rebuild.h"

#include "cs2-render/load/character.h"
#include "cs2-render/load/map_loader.h"
#include "sim/compile/bot_attributes.h"
#include "arena-format/json/access.h"
#include "base/exception_text.h"
#include "sim/timeline/bot_timeline.h"

#include "cs2-assets/discovery.h"
#include "cs2-assets/game_files.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <system_error>
#include <thread>
#include <unordered_set>

namespace editor::characters {

namespace {

// Serves both as the folder listed for the catalog and as the test that tells an agent from a
// weapon model.
constexpr std::string_view agents_prefix = "agents/models/";
constexpr const char* ct_knife_model = "weapons/models/knife/knife_default_ct/weapon_knife_default_ct.vmdl";

bool ends_with(std::string_view text, std::string_view end)
{
    // The size is compared first because the subtraction is unsigned and would wrap for a text
    // shorter than `end`.
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// The model's file name without its ".vmdl": what the toast calls it.
std::string model_file_stem(const std::string& model)
{
    // For example, "agents/models/tm_phoenix/tm_phoenix.vmdl" gives "tm_phoenix"; a name without a
    // slash or without the suffix keeps that part as it is.
    std::string_view name = model;
    if (const auto slash = name.rfind('/'); slash != std::string_view::npos)
        name.remove_prefix(slash + 1);
    if (ends_with(name, ".vmdl"))
        name.remove_suffix(5);
    return std::string(name);
}

// Sends before it repaints, so that a frame woken by `repaint` finds the answer already in the
// channel. The label goes back with it because the receiver files models and errors under that
// name.
void send_done(CharacterChannel& channel, const CharacterRequest& request,
               std::variant<std::shared_ptr<const render::load::LoadedCharacter>, std::string> result,
               const std::function<void()>& repaint)
{
    channel.send({CharacterMessage::Done{request.request_id, request.label, std::move(result)}});
    if (repaint)
        repaint();
}

void add_once(std::vector<std::string>& list, std::string path)
{
    if (!path.empty() && std::find(list.begin(), list.end(), path) == list.end())
        list.push_back(std::move(path));
}

} // namespace

void run(CharacterRequest request, CharacterChannel& channel, render::load::ArchiveCache& cache,
         const std::function<void()>& repaint)
{
    // An exception that left the thread's function would end the whole program, so whatever is
    // thrown in here is turned into the answer's error text.
    try {
        // The cache holds its own lock only for the lookup.
        auto archives = cache.game_archives(request.install);
        if (!archives)
            return send_done(channel, request, std::move(archives.error()), repaint);
        auto opened = assets::open_game_files(assets::game_folder(request.install), "", nullptr, *archives);
        if (!opened)
            return send_done(channel, request, opened.error().to_string(), repaint);
        // Shared and const because the catalog message gives the same opened files to the frame
        // while this thread goes on reading the model from them.
        auto files = std::make_shared<const assets::GameFiles>(std::move(*opened));
        // Goes out before the model is loaded, so a model that fails to load does not cost the
        // editor its list of agents and clips.
        if (request.list_catalog) {
            channel.send({CharacterMessage::Catalog{assets::list_game_files(*files, agents_prefix, ".vmdl_c"),
                                                    assets::list_game_files(*files, "animation/anims/world/", ".vnmclip_c"),
                                                    files}});
            if (repaint)
                repaint();
        }
        auto loaded = render::load::load_character(*files, request.model, request.texture_size, request.bc_textures);
        if (!loaded)
            return send_done(channel, request, std::move(loaded.error()), repaint);
        send_done(channel, request, std::make_shared<const render::load::LoadedCharacter>(std::move(*loaded)), repaint);
    } catch (...) {
        send_done(channel, request,
                  "the model's reader failed (" + base::exception_text(std::current_exception(), "a panic") + ")",
                  repaint);
    }
}

void start_character_thread(services::Workers& workers, CharacterRequest request,
                            std::shared_ptr<CharacterChannel> channel,
                            std::shared_ptr<render::load::ArchiveCache> cache, std::function<void()> repaint)
{
    try {
        // The lambda owns the request and a share of the channel and the cache, so the references
        // `run` takes stay valid for as long as the thread runs. It is `mutable` so that the
        // request can be moved out of it.
        workers.start([request = std::move(request), channel = std::move(channel), cache = std::move(cache),
                       repaint = std::move(repaint)]() mutable { run(std::move(request), *channel, *cache, repaint); });
    } catch (const std::system_error&) {
        spdlog::critical("failed to spawn thread");
        std::abort();
    }
}

CharacterLoads& loads(view::WorldInputs& in)
{
    if (!in.game_files.character_loads)
        in.game_files.character_loads = std::make_shared<CharacterLoads>();
    return *in.game_files.character_loads;
}

bool is_character_model(const std::string& model) { return model.starts_with(agents_prefix); }

std::optional<CharacterRequest> request_for(view::WorldInputs& in, const std::string& model, bool list_catalog)
{
    // Checked before an id is taken, so a call without an install leaves the counter alone.
    if (!in.game_files.cs2_install)
        return std::nullopt;
    CharacterRequest request;
    request.label = model;
    request.model = model;
    request.install = in.game_files.cs2_install->root;
    request.request_id = ++loads(in).next_request_id;
    // The setting is capped for characters: 2048 becomes 1024, while 512 stays 512.
    request.texture_size = std::min<std::uint32_t>(in.settings.texture_size, 1024);
    request.bc_textures = in.renderer && in.renderer->renderer().block_compression();
    request.list_catalog = list_catalog;
    return request;
}

// Works in two passes: the first brings each bot's entry in `kept` up to date, reusing what it can
// at three levels (the whole entry, its models, or single parsed keys), and the second merges the
// entries into one list without duplicates. `kept` must be the list the previous call filled, or
// empty.
std::vector<std::string> wanted_models(const view::WorldInputs& in, std::vector<BotModels>& kept, std::size_t* read)
{
    const std::span<const base::json::Value> bots = editor::view::drawn_bots(in);
    // The variants' keys as the view's compiles hold them: reading every timeline again for its weapon keys would
    // cost the frame after a big arena opens as much as the checks of it. A timeline whose compile failed has none
    // there and is read itself.
    const botview::Motions motions = in.motions();
    const std::uint64_t generation = botview::compiled_motions(motions.bot_view).generation;
    const auto* items = overlay::bot_items(in, bots.size());
    std::vector<BotModels> before;
    // Without items nothing is carried over: `before` stays empty and each bot is read anew.
    if (items)
        before = std::move(kept);
    kept.assign(bots.size(), {});
    view::KeptByItem<BotModels> kept_before(before, bots.size());
    std::size_t bots_read = 0;
    for (std::size_t b = 0; b < bots.size(); ++b) {
        BotModels& bot = kept[b];
        BotModels* was = kept_before.find(b, items ? (*items)[b].get() : nullptr);
        if (items)
            bot.item = (*items)[b];
        bot.generation = generation;
        // Same item and same generation mean the same compiled keys, so the entry moves over
        // whole, with no lookup of its variants.
        if (was && was->generation == generation) {
            bot = std::move(*was);
            continue;
        }
        const auto variants = arena::BotRef(bots[b]).variants();
        bot.keys.resize(variants.size());
        bot.keys_read.resize(variants.size());
        for (std::size_t v = 0; v < variants.size(); ++v) {
            bot.keys[v] = botview::variant_keys(motions, b, v);
            if (bot.keys[v] || !arena::VariantRef(variants[v]).timeline())
                continue;
            // Read from the variant itself, they are what they were while the bot is.
            bot.keys_read[v] = true;
            // Taking the earlier pointer matters beyond saving a parse: the comparison below is by
            // pointer, so keys parsed anew would count as changed even with equal contents.
            if (was && v < was->keys.size() && was->keys_read[v])
                bot.keys[v] = was->keys[v];
            else if (auto keys = sim::timeline::bot_timeline_from_json(variants[v]))
                bot.keys[v] = std::make_shared<const sim::timeline::BotTimeline>(std::move(*keys));
        }
        // The generation moved but this bot's keys are the same objects from the same sources, so
        // its models still hold. They are moved out of the old entry, which gives up its item so
        // that it no longer stands for this bot.
        if (was && was->keys == bot.keys && was->keys_read == bot.keys_read) {
            was->item.reset();
            bot.agent = std::move(was->agent);
            bot.weapons = std::move(was->weapons);
            continue;
        }
        ++bots_read;
        // Must come before the first `add_weapon`, which looks at the agent to choose the knife.
        bot.agent = sim::compile::bot_agent_model(bots[b]);
        const auto add_weapon = [&](std::string_view weapon) {
            // An agent path with "/ctm_" in it gets the CT knife;
            // "agents/models/tm_phoenix/tm_phoenix.vmdl" has none, so its knife comes from the
            // weapon table like other weapons. A weapon the table lacks, or lists without a model,
            // adds nothing.
            if (weapon == "weapon_knife" && bot.agent.find("/ctm_") != std::string::npos) {
                add_once(bot.weapons, ct_knife_model);
            } else if (const weapons::WeaponEntry* entry = weapons::find_weapon(weapon); entry && !entry->model.empty()) {
                add_once(bot.weapons, std::string(entry->model));
            }
        };
        add_weapon(sim::compile::bot_weapon(bots[b]));
        // What the bot switches to in its variants' timelines.
        for (const auto& keys : bot.keys)
            if (keys)
                for (const ::arena::StrKey& key : keys->weapon)
                    add_weapon(key.v);
    }
    if (read)
        *read = bots_read;
    // Thousands of bots share a few models: each is looked for among those taken by a set, not along the list.
    std::vector<std::string> wanted;
    // Holds views, not copies, so each string passed to `add` must outlive the set and stay in
    // place. Those in `kept` do; views into `wanted` might not, as its strings move when it grows.
    std::unordered_set<std::string_view> taken;
    const auto add = [&](const std::string& model) {
        if (!model.empty() && taken.insert(model).second)
            wanted.push_back(model);
    };
    for (const BotModels& bot : kept)
        add(bot.agent);
    // A named string because `add` keeps a view of it: a temporary made in the call would be gone
    // while the set still pointed at it.
    const std::string player = default_player_model;
    // Added even when the arena has no bots, so the list holds at least one character model, and
    // with it a request that can carry the catalog flag.
    add(player);
    for (const BotModels& bot : kept)
        for (const std::string& weapon : bot.weapons)
            add(weapon);
    return wanted;
}

std::vector<CharacterRequest> next_requests(view::WorldInputs& in)
{
    std::vector<CharacterRequest> requests;
    if (!in.settings.bot_models || !in.game_files.cs2_install || !std::holds_alternative<services::MapLoaded>(in.loaded_map.map_status))
        return requests;
    CharacterLoads& state = loads(in);
    // An edit the motions are not rebuilt at yet (one of the frame before's panels) waits for them: read now, its bots
    // could not be told apart by their items, and each variant's entry looked up under the new revision would hash
    // every bot's variants again, where the rebuild hashes only those the edit touched. Meanwhile the models asked
    // for are those wanted before the edit.
    const arena::DerivedMotions* derived = in.run_preview.derived_motions.get();
    const bool motions_behind = derived && derived->revision != in.document.revision;
    if (state.wanted_at != in.document.revision && !motions_behind) {
        state.wanted = wanted_models(in, state.wanted_by_bot, &state.bots_read);
        state.wanted_at = in.document.revision;
    }
    // Runs over the kept list in each call, so models held back earlier, for want of a map for
    // instance, are asked for once the conditions above are met. A name stays in `asked` even if
    // its load fails, so it is not requested again.
    for (const std::string& model : state.wanted) {
        if (state.asked.contains(model))
            continue;
        const bool character = is_character_model(model);
        auto request = request_for(in, model, character && !state.catalog_asked);
        // Ends the loop instead of skipping, since a missing install would refuse the remaining
        // models too.
        if (!request)
            break;
        // Marked only once the request exists; a name marked without one would never be loaded.
        state.asked.insert(model);
        state.catalog_asked = state.catalog_asked || request->list_catalog;
        requests.push_back(std::move(*request));
    }
    return requests;
}

void request_models(view::WorldInputs& in)
{
    std::vector<CharacterRequest> requests = next_requests(in);
    if (requests.empty())
        return;
    view::ViewState& view = in.view;
    // One cache of opened archives for the map and the character loads.
    if (!view.archives)
        view.archives = std::make_shared<render::load::ArchiveCache>();
    for (CharacterRequest& request : requests) {
        // The frame polls while the view shows bots, so the worker need not wake the window.
        start_character_thread(loads(in).workers, std::move(request), loads(in).channel, view.archives, [] {});
    }
}

void poll_characters(view::WorldInputs& in)
{
    if (in.game_files.character_loads)
        in.game_files.character_loads->workers.reap();
    if (!in.game_files.character_loads)
        return;
    CharacterLoads& state = *in.game_files.character_loads;
    // One thread's catalog comes before its own `Done`, but another thread's `Done` may come
    // before that catalog.
    for (CharacterMessage& message : state.channel->drain()) {
        if (auto* catalog = std::get_if<CharacterMessage::Catalog>(&message.body)) {
            // The bot panel offers the agents by their model names, which carry no compiled suffix.
            std::vector<std::string> agents;
            agents.reserve(catalog->model_paths.size());
            // Drops the "_c" of ".vmdl_c", the ending the catalog was listed by, which leaves the
            // form that requests and labels use.
            for (std::string& path : catalog->model_paths)
                agents.push_back(path.substr(0, path.size() - 2));
            in.game_files.agent_models = std::move(agents);
            state.animation_paths = std::move(catalog->animation_paths);
            state.files = std::move(catalog->files);
            // Models that came before the catalog are posed from now on too.
            CharacterPoses& posing = poses(in);
            // Replaces the pose data as a whole, along with any models attached to it, which is
            // why the loaded ones are attached again right after.
            posing = build_pose_timelines(state.files, state.animation_paths);
            for (const auto& [path, loaded] : state.loaded)
                attach_model(posing, path, *loaded);
            in.scene_dirty = in.view_dirty = true;
            continue;
        }
        auto& done = std::get<CharacterMessage::Done>(message.body);
        if (auto* error = std::get_if<std::string>(&done.result)) {
            spdlog::warn("model {}: {}", done.label, *error);
            // A weapon's failure is only logged; the toast and the kept error are for agents.
            if (is_character_model(done.label)) {
                show_toast(in, "Couldn't load " + model_file_stem(done.label) + ": " + *error, 6,
                                      ToastKind::Error);
                in.game_files.agent_model_errors[done.label] = *error;
            }
            continue;
        }
        auto& model = std::get<std::shared_ptr<const render::load::LoadedCharacter>>(done.result);
        if (!model)
            continue;
        for (std::size_t i = 0; i < std::min<std::size_t>(model->warnings.size(), 10); ++i)
            spdlog::warn("model {}: {}", done.label, model->warnings[i]);
        if (in.renderer)
            in.renderer->renderer().install_model(done.label, model->model);
        in.game_files.agent_model_errors.erase(done.label);
        // With no pose data yet, the model just waits in `loaded`, and the catalog's arrival
        // attaches it from there.
        if (in.game_files.character_poses)
            attach_model(*in.game_files.character_poses, done.label, *model);
        // Comes after the renderer and the poses have read the model, because the move leaves
        // `model` null.
        state.loaded[done.label] = std::move(model);
        in.view_dirty = in.scene_dirty = true;
    }
}

} // namespace editor::characters
