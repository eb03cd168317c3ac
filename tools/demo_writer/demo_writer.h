#pragma once
// Writes a synthetic CS2 demo: the container with its header and file info, the signon data (server info, string
// tables, game event list, serializers and classes of the entities a match needs), then one packet per tick with the
// entity changes and game events queued for it. The classes follow the game's names and property names.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace demo_writer {

struct Vec3 {
    float x = 0;
    float y = 0;
    float z = 0;
};

// A property or event key value. Integers write as the field's kind asks; a Vec3 fills vectors and angles.
using Value = std::variant<bool, std::int64_t, float, Vec3, std::string>;

struct Prop {
    Prop(std::string name_, Value value_, std::optional<std::uint32_t> element_ = std::nullopt)
        : name(std::move(name_)), value(std::move(value_)), element(element_)
    {
    }
    std::string name; // dotted, as the reader asks for it
    Value value;
    std::optional<std::uint32_t> element; // for array properties
};

struct Key {
    std::string name;
    Value value;
};

struct Options {
    std::string map = "de_synthetic";
    std::string server = "Synthetic server";
    std::optional<std::int32_t> build = 10900;
    std::optional<std::int32_t> protocol = 14100;
    float tick_interval = 1.0f / 64.0f;
    bool compress = false; // snappy-compress packet frames
    bool file_info = true;
    std::optional<float> playback_time; // default: ticks / 64
    std::optional<std::int32_t> playback_ticks; // default: the last tick
    // Entity messages with visibility bits: two after the command of each plain update, the first clear (the entity
    // stays in view), the second, which readers give no meaning, set for the entities of odd index.
    bool visibility_bits = false;
    // The pawn's eye angles sent as three plain floats, whatever they are, as a damaged file may declare them: a look
    // beyond the angles' ranges, or not a number, arrives as it was given.
    bool look_as_floats = false;
};

class BitWriter;

// Operations of field paths by the engine's numbers, for entity data written by hand: each names the next path but
// `finish`, which ends the update's paths.
enum class PathOp : unsigned {
    plus_one = 0,
    plus_two = 1,
    push_one_left_delta_zero_right_zero = 5,
    non_topo_complex_pack4 = 38,
    finish = 39,
};
// Writes `op` in the code the engine's weights give it.
void path_op(BitWriter& w, PathOp op);

class DemoWriter {
public:
    explicit DemoWriter(Options options = {});

    // A baseline for a class, written before the first tick: entities of the class start from it.
    void baseline(std::string_view class_name, std::vector<Prop> props);
    // The baseline of a class that has one, sent again in the next tick's packet as an update of its entry in the
    // baseline table, before the tick's entity changes: entities of the class made from then on start from it.
    void baseline_again(std::string_view class_name, std::vector<Prop> props);
    // A player of the "userinfo" table, written before the first tick: events name players by their slot.
    void user(std::uint32_t slot, std::string name, std::uint64_t steam_id);
    void create(std::uint32_t index, std::string_view class_name, std::uint32_t serial, std::vector<Prop> props);
    void update(std::uint32_t index, std::vector<Prop> props);
    // An update of `index` with the fields of `class_name`, whether an entity of that class lies there or none: for
    // damaged data, an update that names no entity with the bits of one that names one.
    void update_as(std::uint32_t index, std::string_view class_name, std::vector<Prop> props);
    // `damaged_fields`, when given, follow the command all the same, as an update's would: for damaged data.
    void remove(std::uint32_t index, std::vector<Prop> damaged_fields = {});
    // An update of an entity that leaves the view: its visibility bits say so, and it has no fields. Only with
    // visibility bits.
    void leave(std::uint32_t index, std::vector<Prop> damaged_fields = {});
    void event(std::string_view name, std::vector<Key> keys);
    // A network message of `type` as it is, sent in the next tick's packet after its entity changes and events.
    void raw_message(std::uint32_t type, std::string body);
    // The same sent before the next tick's entity changes, as the game sends some of its own: the messages after it
    // begin where its bits end, on a byte or not.
    void lead_message(std::uint32_t type, std::string body);
    // The class list sent again as a frame of its own, now: `count` classes, the demo's own first, then classes of
    // made-up names with the ids after theirs.
    void classes_again(std::uint32_t count);
    // The send tables and the class list sent again as frames of their own, now, each with one class more after the
    // demo's own: `class_name`, whose fields are vectors, so that any element index names a field: `field` first, of
    // booleans ("CUtlVector< bool >"), then `texts`, of texts ("CUtlVector< CUtlString >"). Gives the class's id. Its
    // entities and its baseline are written as raw messages.
    std::uint32_t vector_class_again(std::string_view class_name, std::string_view field, std::string_view texts);
    // The entity message of the next tick loses its last `bytes` bytes, as a damaged file's would: its last entity's
    // values then run past the end of its data.
    void cut_entity_data(std::size_t bytes) { cut_entity_bytes_ = bytes; }
    // Writes the packet of `tick` with everything queued since the last one.
    void tick(std::uint32_t tick);
    // Writes the end of the recording and the file info; the writer is spent.
    std::vector<std::uint8_t> finish();

    // The handle of an entity: its index and serial.
    static std::int64_t handle(std::uint32_t index, std::uint32_t serial)
    {
        return static_cast<std::int64_t>(index | (serial << 14));
    }

private:
    struct Op {
        enum class Kind { create, update, remove, leave } kind;
        std::uint32_t index;
        std::uint32_t class_id = 0;
        std::uint32_t serial = 0;
        std::vector<Prop> props;
        bool as_class = false; // an update of the fields of `class_id`, whatever entity `index` holds
    };

    void frame(std::uint32_t command, std::uint32_t tick, const std::string& payload, bool compress);
    void signon();
    std::string class_list(std::uint32_t count, std::string_view extra = {}) const;
    void entity_messages(BitWriter& out, std::vector<Op>& ops);
    std::string fields(std::uint32_t class_id, const std::vector<Prop>& props) const;

    Options options_;
    std::vector<std::uint8_t> out_;
    bool signon_written_ = false;
    std::vector<Op> ops_;
    std::vector<std::string> events_;
    std::vector<std::pair<std::uint32_t, std::string>> messages_;
    std::vector<std::pair<std::uint32_t, std::string>> lead_messages_;
    std::map<std::uint32_t, std::string> baselines_;
    std::map<std::uint32_t, std::string> users_; // slot -> player info message
    std::map<std::uint32_t, std::uint32_t> classes_of_; // entity index -> class id
    std::size_t cut_entity_bytes_ = 0;
    std::uint32_t last_tick_ = 0;
};

} // namespace demo_writer
