#pragma once
// Character models of the 3D view: each model the arena needs is loaded from the CS2 install on a thread of its own,
// which answers over a channel that the per-frame update drains. The first character request also lists the agent
// models and world animation clips the game has.
#include "tolvo-editor/services/workers.h"
#include "base/mailbox.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

namespace assets {
struct GameFiles;
}
namespace render::load {
class ArchiveCache;
struct LoadedCharacter;
} // namespace render::load

namespace editor::view {
struct WorldInputs;
}
namespace editor::history {
struct SnapshotItem;
}
namespace sim::timeline {
struct BotTimeline;
}

namespace editor::characters {

// The model every arena shows for the player.
inline constexpr const char* default_player_model = "agents/models/tm_phoenix/tm_phoenix.vmdl";

struct CharacterRequest {
    std::string label; // returned unchanged in the answer
    std::filesystem::path install;
    std::string model; // a character or weapon model's resource path (".vmdl")
    std::uint64_t request_id = 0;
    std::uint32_t texture_size = 1024;
    bool bc_textures = false;
    bool list_catalog = false;
};

struct CharacterMessage {
    struct Catalog {
        std::vector<std::string> model_paths;     // "agents/models/….vmdl_c", sorted
        std::vector<std::string> animation_paths; // "animation/anims/world/….vnmclip_c", sorted
        std::shared_ptr<const assets::GameFiles> files;
    };
    struct Done {
        std::uint64_t request_id = 0;
        std::string label;
        std::variant<std::shared_ptr<const render::load::LoadedCharacter>, std::string> result;
    };
    std::variant<Catalog, Done> body;
};

// Unbounded, so a sender never waits; messages sent after the receiver let go are dropped with it.
class CharacterChannel : public base::Mailbox<CharacterMessage> {};

// The thread's body: at most one `Catalog`, then exactly one `Done`, each followed by `repaint`. Every failure,
// an unexpected one of the loader included, becomes the `Done`'s error text.
void run(CharacterRequest request, CharacterChannel& channel, render::load::ArchiveCache& cache,
         const std::function<void()>& repaint);

// A thread of `workers` running `run`; the loads' owner waits for it as it goes.
void start_character_thread(services::Workers& workers, CharacterRequest request,
                            std::shared_ptr<CharacterChannel> channel,
                            std::shared_ptr<render::load::ArchiveCache> cache, std::function<void()> repaint);

// One bot's part of the models the arena needs, with what it was read from: its snapshot item (the bot bit for bit)
// and the keys of each of its variants as their compiled entries held them (else as read from the variant), under
// the entries' generation. A bot
// whose item is the same at its place, read under the same generation or with the same keys, needs the same
// models, so an edit reads again only the bots it touched.
struct BotModels {
    std::shared_ptr<const history::SnapshotItem> item;
    std::uint64_t generation = 0;
    std::vector<std::shared_ptr<const sim::timeline::BotTimeline>> keys;
    std::vector<bool> keys_read; // read from the variant itself, its compile having given none
    std::string agent;
    std::vector<std::string> weapons; // in the order the bot's weapon and its variants' keys give them
};

// What the game files keep of the character loads between frames.
struct CharacterLoads {
    std::shared_ptr<CharacterChannel> channel = std::make_shared<CharacterChannel>();
    std::uint64_t next_request_id = 0;
    std::set<std::string> asked; // every model name asked for since the editor started
    bool catalog_asked = false;  // a character request with the catalog flag went out
    // The models the arena needed at the document revision `wanted_at`: read again only after an edit, not by
    // walking every bot in every frame.
    std::vector<std::string> wanted;
    std::optional<std::uint64_t> wanted_at;
    // Each bot's part of `wanted`, by the bot's index, and how many bots the last reading read again.
    std::vector<BotModels> wanted_by_bot;
    std::size_t bots_read = 0;
    std::vector<std::string> animation_paths;
    std::shared_ptr<const assets::GameFiles> files; // the catalog's opened game files
    // The loaded models by label, kept for the view to draw.
    std::map<std::string, std::shared_ptr<const render::load::LoadedCharacter>> loaded;
    services::Workers workers; // the loads in flight, last so that they end first
};

CharacterLoads& loads(view::WorldInputs& in);

// Whether a model path is an agent's (a character model) rather than a weapon's.
bool is_character_model(const std::string& model);

// The request for `model`, with the next request id; none without a CS2 install.
std::optional<CharacterRequest> request_for(view::WorldInputs& in, const std::string& model, bool list_catalog);

// The models the open arena needs, each once in first-appearance order: each bot's agent, the player's default
// agent, then each bot's weapon models (its own, then those its variants' timelines switch to). Each bot's part is
// kept in `kept` (see BotModels) and only the bots it does not hold as they are now are read (counted in `read`);
// while the bots are not told apart by their items (see overlay::bot_items), every bot is.
std::vector<std::string> wanted_models(const view::WorldInputs& in, std::vector<BotModels>& kept,
                                       std::size_t* read = nullptr);

// The requests for the wanted models not asked for yet, now counted as asked for, once a map is loaded, bot models
// are on and a CS2 install is known; the first character request lists the catalog.
std::vector<CharacterRequest> next_requests(view::WorldInputs& in);

// Starts a load for each of `next_requests`, sharing the map loads' archive cache.
void request_models(view::WorldInputs& in);

// Takes the answers: the catalog fills the game files' agent models; a loaded model goes to the view's renderer and is
// kept; a failure is logged and, for an agent, shown ("Couldn't load <name>: <error>", 6 s) and kept for the bot panel.
void poll_characters(view::WorldInputs& in);

} // namespace editor::characters
