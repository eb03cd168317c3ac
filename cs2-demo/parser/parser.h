#pragma once
// One pass over a demo's frames: the send tables and classes, the packets with their string tables, entity updates
// and game events, handed to a visitor as entity events, game events and tick ends.
#include "cs2-demo/parser/entity.h"
#include "cs2-demo/parser/messages.h"

#include "base/memory_budget.h"
#include "base/result.h"

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <span>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

namespace cs2_demo {
class DemoBytes;
class FrameWalker;
}

namespace cs2_demo::parser {

enum class EntityEvent : std::uint8_t { created, updated, deleted };

class EntityTable {
public:
    // The entity at `index`, or null.
    const Entity* at(std::uint32_t index) const
    {
        return index < entities_.size() ? entities_[index].get() : nullptr;
    }

    std::vector<std::unique_ptr<Entity>> entities_;
};

struct Context {
    std::uint32_t tick = 0;
    const EntityTable* entities = nullptr;

    const Entity* entity(std::uint32_t index) const { return entities->at(index); }
};

// A game event with its keys by name.
class GameEvent {
public:
    GameEvent(const GameEventDescriptor& descriptor, const GameEventMessage& message)
        : descriptor_(&descriptor), message_(&message)
    {
    }

    const std::string& name() const { return descriptor_->name; }
    // The key's value as sent, or null when the event has no such key.
    const GameEventKeyValue* key(std::string_view name) const;

private:
    const GameEventDescriptor* descriptor_;
    const GameEventMessage* message_;
};

class Visitor {
public:
    virtual ~Visitor() = default;
    virtual void on_entity(const Context& context, EntityEvent event, const Entity& entity) = 0;
    virtual void on_game_event(const Context& context, const GameEvent& event) = 0;
    virtual void on_tick_end(const Context& context) = 0;

    // Whether on_entity hears of an update of the entity at `index`. Created and deleted entities are always heard.
    // Inline: asked for every update of a demo, most of which a visitor that follows a few entities has no use for.
    bool hears_updates(std::uint32_t index) const { return heard()(index); }
    // What hears_updates looks at, for a loop over many updates that keeps it in hand: a flag for each index below
    // the count, which is never below the entity limit, so that an index the entity table holds is one load away.
    // The index past the count is looked at once. Valid until the visitor is next called.
    struct Heard {
        const std::uint8_t* flags = nullptr;
        std::size_t count = 0;

        bool operator()(std::uint32_t index) const { return index < count && flags[index] != 0; }
    };
    Heard heard() const
    {
        return chooses_ ? Heard {followed_.data(), followed_.size()} : Heard {every_index.data(), every_index.size()};
    }

    // The entity table holds no index at this limit or past it.
    static constexpr std::uint32_t entity_limit = 1 << 14;

protected:
    // From now on the visitor hears the updates of the entities it follows alone, none until it says which.
    void choose_updates()
    {
        chooses_ = true;
        if (followed_.size() < entity_limit)
            followed_.resize(entity_limit, 0);
    }
    // Follows the updates of the entity at `index` or no longer does (an index below the parser's entity limit).
    void follow_updates(std::uint32_t index, bool follow)
    {
        if (followed_.size() <= index) {
            if (!follow)
                return;
            followed_.resize(index + 1, 0);
        }
        followed_[index] = follow ? 1 : 0;
    }

private:
    // The flags of a visitor that hears every update.
    static const std::array<std::uint8_t, entity_limit> every_index;

    bool chooses_ = false;
    std::vector<std::uint8_t> followed_;
};

struct ParseSummary {
    std::optional<FileInfo> file_info;
};

// Runs over every frame from byte 16 of a checked demo, over bytes that a file may bring in step with the run.
// Fails with a text at the first damaged frame or message. After each frame, `done_before` (when given) learns the
// offset before which the run reads no more of the data. A stop asked for through `stop` ends the run after the frame
// it is in, with stopped_text.
// What the run keeps or unpacks as the demo says (string tables with their entries and values, class lists and
// serializers, those replaced included, baselines, event descriptors, unpacked frames and long messages, the live
// entities' slot tables, the classes' slot trees and what they keep of their last updates, the lists an update's
// paths are read into) is charged to `budget` before it is made and given back when it goes; past the budget the run
// fails with the budget's text.
// `walker`, when given, is told of every frame the run reads, so that the walk over the frames goes on from where the
// run stopped instead of going over the file again.
base::Result<ParseSummary, std::string> parse(DemoBytes& data, Visitor& visitor, base::MemoryBudget& budget,
                                              const std::function<void(std::size_t)>& done_before = {},
                                              std::stop_token stop = {}, FrameWalker* walker = nullptr);

// The longest frame or string table a demo holds unpacked, as a compressed one claims it.
inline constexpr std::size_t max_frame_bytes = std::size_t(1) << 28;

// What a run ended by its stop fails with.
inline constexpr std::string_view stopped_text = "the read was stopped";

} // namespace cs2_demo::parser
