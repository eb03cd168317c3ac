/*
 * Turns the flattened serializer message into linked fields and serializers, and reads field
 * values from the bit stream by the decoders chosen for them. Serializers::build charges the
 * memory, copies the names, picks a model and decoder for every field from its type text and
 * encoder, and only then links fields to the serializers they name. A field path is walked from a
 * root serializer through those links, which yields the decoder for the value at its end. Values
 * are read one at a time by Decoder::decode_other, or as a prepared op list that value_ops builds
 * from the steps of an update. The links are plain pointers into vectors reserved at full size, so
 * those vectors must not grow past that size.
 */
#include "cs2-demo/parser/serializers.h"

#include "base/ascii.h"

#include <array>
#include <cmath>
#include <cstring>

namespace cs2_demo::parser {

namespace {

// Views into the type's symbol.
struct TypeName {
    std::string_view base; // "uint16", "CHandle", "CNetworkUtlVectorBase"
    std::string_view inner; // the generic argument, "CHandle< CBaseEntity >"
    std::uint32_t count = 0; // "[32]"
    bool pointer = false;
};

// Peels the type text from the outside in: a trailing star, then a trailing "[n]", then the
// generic argument. "uint16[32]" gives base "uint16" and count 32. "CNetworkUtlVectorBase<
// CHandle< CBaseEntity > >" splits at the first '<' and the final '>', so inner keeps the nested
// "CHandle< CBaseEntity >" whole and has to be parsed again for its own base.
TypeName parse_type(std::string_view type)
{
    TypeName name;
    // Only spaces surround the parts of a type name.
    std::string_view text = base::trim_ascii(type, " ");
    if (!text.empty() && text.back() == '*') {
        name.pointer = true;
        text = base::trim_ascii(std::string_view(text).substr(0, text.size() - 1), " ");
    }
    if (!text.empty() && text.back() == ']') {
        auto open = text.rfind('[');
        if (open != std::string::npos) {
            std::uint64_t count = 0;
            for (auto c : std::string_view(text).substr(open + 1, text.size() - open - 2)) {
                // A length that is not all digits counts as 0, which build takes as no fixed
                // array; the brackets are still cut from the text.
                if (c < '0' || c > '9') {
                    count = 0;
                    break;
                }
                count = count * 10 + static_cast<std::uint64_t>(c - '0');
                // Stopping here keeps the 64-bit count from overflowing on a long row of digits;
                // the min below then caps the count at 65536.
                if (count > 0x10000)
                    break;
            }
            name.count = static_cast<std::uint32_t>(std::min<std::uint64_t>(count, 0x10000));
            text = base::trim_ascii(std::string_view(text).substr(0, open), " ");
        }
    }
    auto angle = text.find('<');
    // text.back() needs text that is not empty, which a found '<' proves, so the two tests must
    // stay in this order.
    if (angle != std::string::npos && text.back() == '>') {
        name.inner = base::trim_ascii(std::string_view(text).substr(angle + 1, text.size() - angle - 2), " ");
        name.base = base::trim_ascii(std::string_view(text).substr(0, angle), " ");
    } else {
        name.base = text;
    }
    return name;
}

bool is_vector_type(std::string_view base)
{
    return base == "CUtlVector" || base == "CNetworkUtlVectorBase" || base == "CUtlVectorEmbeddedNetworkVar";
}

// Works out the effective range, bit width and flags of a quantized float from the raw field. It
// needs a bit count from 1 to 31, which float_kind checks before it answers float_quantized: the
// count is dereferenced here without a look, and one bit at least keeps steps - 1 from being zero.
QuantizedFloat make_quantized(const SerializerField& f)
{
    constexpr std::uint32_t round_down = 1, round_up = 2, encode_zero = 4, encode_integers = 8;
    QuantizedFloat q;
    q.bits = static_cast<unsigned>(*f.bit_count);
    q.low = f.low_value.value_or(0.0f);
    q.high = f.high_value.value_or(1.0f);
    q.flags = static_cast<std::uint32_t>(f.encode_flags.value_or(0));
    if (q.flags != 0) {
        // The flags are brought into a consistent form before the range is touched. Where a
        // rounding flag already pins an end that is zero, a separate flag for zero is superfluous.
        if ((q.low == 0.0f && (q.flags & round_down)) || (q.high == 0.0f && (q.flags & round_up)))
            q.flags &= ~encode_zero;
        // With zero at the low end, encoding zero is the same as pinning that end, so the flag
        // turns into round_down; the next test does the same for the high end with round_up.
        if (q.low == 0.0f && (q.flags & encode_zero)) {
            q.flags |= round_down;
            q.flags &= ~encode_zero;
        }
        if (q.high == 0.0f && (q.flags & encode_zero)) {
            q.flags |= round_up;
            q.flags &= ~encode_zero;
        }
        // Zero lies outside the range, so it cannot be asked for.
        if (q.low > 0.0f || q.high < 0.0f)
            q.flags &= ~encode_zero;
        // Integer encoding overrides the other three flags; it sets its own range further down.
        if (q.flags & encode_integers)
            q.flags &= ~(round_up | round_down | encode_zero);
        // Only one end can be pinned, and round_down wins when both are set.
        if ((q.flags & (round_down | round_up)) == (round_down | round_up))
            q.flags &= ~round_up;
    }
    std::uint64_t steps = std::uint64_t(1) << q.bits;
    // Pinning one end moves the other in by one step. With 8 bits, low 0 and high 1, round_down
    // makes high 1 - 1/256 = 0.99609375, so that the 255 steps are each exactly 1/256 wide.
    if (q.flags & round_down)
        q.high -= (q.high - q.low) / static_cast<float>(steps);
    else if (q.flags & round_up)
        q.low += (q.high - q.low) / static_cast<float>(steps);
    // Widens the range to a power of two and the bits until the steps outnumber it. For low 0,
    // high 100 and 7 bits: delta is 100, range 128, and 128 steps are not more than 128, so bits
    // becomes 8 and steps 256. The offset is then 0.5 and high 127.5, which makes each of the 255
    // steps 0.5 wide and whole numbers exact.
    if (q.flags & encode_integers) {
        // A delta of at least 1 keeps the logarithm at zero or above, so the shift below never
        // gets a negative count.
        auto delta = std::max(q.high - q.low, 1.0f);
        auto range = std::uint64_t(1) << static_cast<unsigned>(std::ceil(std::log2(static_cast<double>(delta))));
        auto bits = q.bits;
        while ((std::uint64_t(1) << bits) <= range && bits < 31)
            ++bits;
        if (bits > q.bits) {
            q.bits = bits;
            steps = std::uint64_t(1) << q.bits;
        }
        auto offset = static_cast<float>(range) / static_cast<float>(steps);
        q.high = q.low + static_cast<float>(range) - offset;
    }
    // Taken after the integer branch, since that may have raised steps.
    q.dec_mul = 1.0f / static_cast<float>(steps - 1);
    // Flags whose special values the plain steps already reach exactly cost no bit.
    auto quantize = [&](float value) {
        // Repeats the rounding of a value to a step and back, so that the tests below see what
        // plain steps give. A range of zero would divide by zero, hence the separate multiplier.
        auto range = q.high - q.low;
        auto high_steps = static_cast<float>(steps - 1);
        auto mul = range == 0.0f ? high_steps : high_steps / range;
        if (value < q.low)
            return q.low;
        if (value > q.high)
            return q.high;
        // The cast cuts toward zero; with at most 31 bits the step fits 32 bits.
        auto step = static_cast<std::uint32_t>((value - q.low) * mul);
        return q.low + range * (static_cast<float>(step) * q.dec_mul);
    };
    // The low end is step 0 and so normally comes back exactly, which drops the flag here. The
    // shift of high made above stays in force all the same.
    if ((q.flags & round_down) && quantize(q.low) == q.low)
        q.flags &= ~round_down;
    if ((q.flags & round_up) && quantize(q.high) == q.high)
        q.flags &= ~round_up;
    // Example of a flag that stays: low -1, high 1 and 8 bits give a multiplier of 127.5, zero is
    // cut to step 127, and that decodes to about -0.0039 instead of 0.
    if ((q.flags & encode_zero) && quantize(0.0f) == 0.0f)
        q.flags &= ~encode_zero;
    return q;
}

// The encoder is looked at before the bit count, so "coord" and "simtime" win even when the field
// has bits. A count that is missing, not positive, or 32 and more means the float is sent raw.
Decoder::Kind float_kind(const SerializerField& f, std::string_view encoder)
{
    if (encoder == "coord")
        return Decoder::Kind::float_coord;
    if (encoder == "simtime")
        return Decoder::Kind::float_simtime;
    if (!f.bit_count || *f.bit_count <= 0 || *f.bit_count >= 32)
        return Decoder::Kind::float_noscale;
    return Decoder::Kind::float_quantized;
}

// Picks how one value is read from the base type, the encoder and the field's bits. For an array
// the caller passes the element's base, so the result describes a single element. An unknown type
// does not fail: it falls to the last branch.
Decoder make_decoder(std::string_view base, const SerializerField& f, std::string_view encoder)
{
    Decoder d;
    auto floating = [&](Decoder& out) {
        out.kind = float_kind(f, encoder);
        if (out.kind == Decoder::Kind::float_quantized)
            out.quantized = make_quantized(f);
    };
    if (base == "bool") {
        d.kind = Decoder::Kind::boolean;
    } else if (base == "int8" || base == "int16" || base == "int32") {
        d.kind = Decoder::Kind::signed32;
    } else if (base == "int64") {
        d.kind = Decoder::Kind::signed64;
    } else if (base == "uint64" || base == "CStrongHandle") {
        // The same 64-bit number is either 64 plain bits or a varint, and only the encoder tells
        // which.
        d.kind = encoder == "fixed64" ? Decoder::Kind::fixed64 : Decoder::Kind::unsigned64;
    } else if (base == "float32" || base == "float" || base == "GameTime_t" || base == "CNetworkedQuantizedFloat") {
        floating(d);
    } else if (base == "Vector" || base == "VectorWS" || base == "Vector2D" || base == "Vector4D") {
        d.components = base == "Vector2D" ? 2 : base == "Vector4D" ? 4 : 3;
        if (encoder == "normal" && d.components == 3) {
            d.kind = Decoder::Kind::vector_normal;
        } else {
            // A vector is read as its components, each by the same float rule, so the kind and the
            // quantization are settled once through a scratch decoder and shared by all
            // components.
            Decoder component;
            floating(component);
            d.kind = component.kind;
            d.quantized = component.quantized;
        }
    } else if (base == "QAngle") {
        d.components = 3;
        auto bits = f.bit_count.value_or(0);
        // Bits of 0 stand for no usable count, which sends an angle without a special encoder to
        // angle_coord below.
        d.bits = bits > 0 && bits <= 32 ? static_cast<unsigned>(bits) : 0;
        if (encoder == "qangle_pitch_yaw")
            d.kind = Decoder::Kind::angle_pitch_yaw;
        else if (encoder == "qangle_precise")
            d.kind = Decoder::Kind::angle_precise;
        else if (d.bits != 0)
            d.kind = Decoder::Kind::angle_bits;
        else
            d.kind = Decoder::Kind::angle_coord;
    } else if (base == "char" || base == "CUtlString" || base == "CUtlSymbolLarge" || base == "CGlobalSymbol") {
        d.kind = Decoder::Kind::text;
    } else if (base == "CUtlBinaryBlock") {
        d.kind = Decoder::Kind::blob;
    } else {
        // Handles, enumerations, colours, tokens and ticks: all unsigned varints.
        d.kind = Decoder::Kind::unsigned32;
    }
    return d;
}

// Looks up an optional symbol index: null when it is absent, negative or past the table. The
// result points into the message, so it is good only while the message lives; build therefore
// copies the names it keeps.
const std::string_view* symbol(const FlattenedSerializer& m, std::optional<std::int32_t> at)
{
    if (!at || *at < 0 || static_cast<std::size_t>(*at) >= m.symbols.size())
        return nullptr;
    return &m.symbols[static_cast<std::size_t>(*at)];
}

} // namespace

// The most bits one value of this decoder can take, or 0 when it is not read from a word. A 32-bit
// varint is at most five bytes, hence 40. The angle_precise figure is three presence bits and
// three angles of 20 bits, 3 + 60 = 63. These must stay in step with the reads in decode_other,
// and a kind given a bound here also needs a case in value_ops.
unsigned Decoder::word_bits() const
{
    switch (kind) {
    case Kind::boolean:
        return 1;
    case Kind::signed32:
    case Kind::unsigned32:
        return 40;
    case Kind::float_noscale:
        // Only single floats have a bound; a vector answers 0 and so keeps its whole list out of
        // the ops.
        return components == 1 ? 32 : 0;
    case Kind::float_simtime:
        return components == 1 ? 40 : 0;
    case Kind::float_quantized:
        return components == 1 && quantized.bits <= 31 ? 3 + quantized.bits : 0;
    case Kind::angle_precise:
        return 63;
    default:
        return 0;
    }
}


// Translates the steps of an update into one op per value, marks runs of like values so that one
// op can read several, and closes the list with an end op. Returns the most bits the whole list
// can take. The result is 0, with ops empty and without an end op, when there are no steps or one
// of them has no bound. The ops point at the steps' decoders and must not outlive them.
std::size_t value_ops(const std::vector<FieldStep>& steps, std::vector<ValueOp>& ops)
{
    using Code = ValueOp::Code;
    ops.clear();
    // The bits first: a list with a value that no op reads takes no room (many of a real demo's classes' lists).
    std::size_t bits = 0;
    for (const auto& step : steps) {
        const auto most = step.decoder->word_bits();
        if (most == 0)
            return 0;
        bits += most;
    }
    std::size_t run_start = 0;
    for (const auto& step : steps) {
        const auto* d = step.decoder;
        Code code = Code::unsigned32;
        switch (d->kind) {
        case Decoder::Kind::float_noscale:
            code = Code::floats;
            break;
        case Decoder::Kind::unsigned32:
            code = Code::unsigned32;
            break;
        case Decoder::Kind::signed32:
            code = Code::signed32;
            break;
        case Decoder::Kind::boolean:
            code = Code::boolean;
            break;
        case Decoder::Kind::float_simtime:
            code = Code::simtime;
            break;
        case Decoder::Kind::float_quantized:
            code = Code::quantized;
            break;
        case Decoder::Kind::angle_precise:
            code = Code::angles;
            break;
        default:
            // word_bits() reads no other kind from a word.
            ops.clear();
            return 0;
        }
        ValueOp op;
        op.decoder = d;
        // A byte offset from the first value, not an index.
        op.value_offset = static_cast<std::uint32_t>(static_cast<std::uint32_t>(step.slot) * sizeof(Value));
        op.code = code;
        const bool runs = code == Code::floats || code == Code::unsigned32 || code == Code::signed32;
        // Every integer run of two or more gets a code derived from its length below, so
        // max_number_run bounds how far that sum can go. Float runs longer than four keep the
        // general code and are held to 255.
        const unsigned longest = code == Code::floats ? 255 : detail::max_number_run;
        // The length is counted in the run's first op alone, at run_start. A value that cannot
        // run, has another code or finds the run full starts a new one.
        if (!runs || ops.empty() || ops[run_start].code != code || ops[run_start].run == longest)
            run_start = ops.size();
        else
            ++ops[run_start].run;
        ops.push_back(op);
    }
    // The length of a short run goes into the code of its first op; the others keep theirs.
    const auto with_length = [](Code first, unsigned length) {
        // Relies on the enumerators of each family standing in order of length: a run of 3 floats
        // is floats_1 + 2, which is floats_3.
        return static_cast<Code>(static_cast<unsigned>(first) + length);
    };
    std::size_t final_run = 0;
    // Steps from run to run, so final_run ends up as the first op of the last run; the marking of
    // the list's end needs it.
    for (std::size_t first = 0; first < ops.size(); first += ops[first].run) {
        final_run = first;
        auto& op = ops[first];
        if (op.code == Code::floats && op.run <= 4)
            op.code = with_length(Code::floats_1, op.run - 1u);
        else if (op.code == Code::unsigned32 && op.run >= 2)
            op.code = with_length(Code::numbers_2, op.run - 2u);
        else if (op.code == Code::signed32 && op.run >= 2)
            op.code = with_length(Code::signed_numbers_2, op.run - 2u);
    }
    // Runs read by one op with the runs after them, which keep their codes: the list's last run may be one of them.
    std::size_t before_final = ops.size();
    // A second pass, because it compares the codes by length that the first pass gave. Three
    // numbers followed by three floats become one position op at index 0, with covered 3; if
    // nothing follows, that is also final_run, and before_final becomes 0.
    for (std::size_t first = 0; first < ops.size(); first += ops[first].run) {
        auto& op = ops[first];
        const auto next = first + op.run;
        if (next >= ops.size())
            break;
        std::size_t covered = next; // the first op of the last run the op reads
        if (op.code == Code::numbers_3 && ops[next].code == Code::floats_3) {
            op.code = Code::position;
        } else if (op.code == Code::simtime && ops[next].code == Code::unsigned32 && ops[next].run == 1) {
            op.code = Code::time_number;
            // Angles after the time and the number are taken in as well, which moves the last
            // covered run on by one.
            if (next + 1 < ops.size() && ops[next + 1].code == Code::angles) {
                op.code = Code::time_number_angles;
                covered = next + 1;
            }
        } else {
            continue;
        }
        if (covered == final_run)
            before_final = first;
    }
    if (!ops.empty()) {
        // The last run's first op ends the list when it reads the run whole, and the last op where the run was read
        // one by one (or is the run): no op of the code `end` is reached. So does an op that reads the last run
        // with the one before it.
        ops[final_run].code = ValueOp::last_of(ops[final_run].code);
        if (final_run + 1 != ops.size())
            ops.back().code = ValueOp::last_of(ops.back().code);
        if (before_final != ops.size())
            ops[before_final].code = ValueOp::last_of(ops[before_final].code);
        ValueOp last;
        last.code = Code::end;
        ops.push_back(last);
    }
    return bits;
}


// Needs a list for which value_ops returned more than 0, since an empty one has no op to start
// from.
std::size_t read_value_ops(const ValueOp* op, const std::uint8_t* data, std::size_t position, Value* values,
                           bool kinds_held)
{
    // Two loops, one with the looks at the kinds and one without: the choice made once for the update.
    return kinds_held ? detail::read_ops<true>(op, data, position, values)
                      : detail::read_ops<false>(op, data, position, values);
}

// Reads one value of any kind. The value is cleared first because several branches write only the
// components that are present and count on the rest being clear.
void Decoder::decode_other(wire::BitReader& r, Value& v) const
{
    clear(v);
    auto one_float = [&](Kind k) -> float {
        switch (k) {
        case Kind::float_coord:
            return r.read_coord();
        case Kind::float_simtime:
            // Ticks to seconds at 64 ticks a second: 160 reads as 2.5.
            return static_cast<float>(r.read_varuint32()) * (1.0f / 64.0f);
        case Kind::float_quantized:
            return quantized.decode(r);
        default:
            return r.read_float();
        }
    };
    switch (kind) {
    case Kind::boolean:
        v.kind = Value::Kind::boolean;
        v.boolean = r.read_bit();
        return;
    case Kind::signed32:
        v.kind = Value::Kind::i32;
        v.integer = r.read_varint32();
        return;
    case Kind::signed64:
        v.kind = Value::Kind::i64;
        v.integer = r.read_varint64();
        return;
    case Kind::unsigned32:
        v.kind = Value::Kind::u32;
        v.unsigned_integer = r.read_varuint32();
        return;
    case Kind::unsigned64:
        v.kind = Value::Kind::u64;
        v.unsigned_integer = r.read_varuint64();
        return;
    case Kind::fixed64:
        v.kind = Value::Kind::u64;
        v.unsigned_integer = r.read_bits64(64);
        return;
    case Kind::text:
        v.kind = Value::Kind::text;
        v.text = r.read_string();
        return;
    case Kind::polymorphic:
        // Whether the pointer holds an object, and then which of the pointer's serializers it is.
        v.kind = Value::Kind::boolean;
        v.boolean = r.read_bit();
        // The index follows only when an object is present, so reading it regardless would shift
        // every later value.
        if (v.boolean)
            v.unsigned_integer = r.read_ubitvar();
        return;
    case Kind::blob: {
        v.kind = Value::Kind::text;
        auto length = r.read_varuint32();
        // A failed read leaves empty text, not a part of the block.
        if (!r.read_bytes(length, v.text.buffer()))
            v.text.clear();
        return;
    }
    case Kind::vector_normal: {
        // Both presence bits come before either component, and the sign of z comes last. The third
        // component follows from the unit length: x 0.6 and y 0 give 1 - 0.36 = 0.64 and z 0.8.
        // Rounding can bring the square to 1 or more, where z is 0 instead of the root of a
        // negative number.
        v.kind = Value::Kind::vec3;
        auto has_x = r.read_bit();
        auto has_y = r.read_bit();
        if (has_x)
            v.floats[0] = r.read_normal();
        if (has_y)
            v.floats[1] = r.read_normal();
        auto negative_z = r.read_bit();
        auto square = v.floats[0] * v.floats[0] + v.floats[1] * v.floats[1];
        v.floats[2] = square < 1.0f ? std::sqrt(1.0f - square) : 0.0f;
        if (negative_z)
            v.floats[2] = -v.floats[2];
        return;
    }
    case Kind::angle_bits:
        v.kind = Value::Kind::vec3;
        for (auto& c : v.floats)
            c = r.read_angle(bits);
        return;
    case Kind::angle_pitch_yaw:
        v.kind = Value::Kind::vec3;
        // Two angles are on the wire; the third component stays as cleared.
        v.floats[0] = r.read_angle(bits);
        v.floats[1] = r.read_angle(bits);
        return;
    case Kind::angle_precise: {
        v.kind = Value::Kind::vec3;
        // The braces guarantee that the three bits are read from left to right, all before the
        // first angle.
        bool has[3] = {r.read_bit(), r.read_bit(), r.read_bit()};
        // An absent angle is 0, not -180: the shift applies only to an angle that was read.
        for (int i = 0; i < 3; ++i)
            v.floats[static_cast<std::size_t>(i)] = has[i] ? r.read_angle(20) - 180.0f : 0.0f;
        return;
    }
    case Kind::angle_coord: {
        v.kind = Value::Kind::vec3;
        bool has[3] = {r.read_bit(), r.read_bit(), r.read_bit()};
        for (int i = 0; i < 3; ++i)
            v.floats[static_cast<std::size_t>(i)] = has[i] ? r.read_coord() : 0.0f;
        return;
    }
    case Kind::float_noscale:
    case Kind::float_coord:
    case Kind::float_simtime:
    case Kind::float_quantized:
        if (components == 1) {
            v.kind = Value::Kind::f32;
            v.floats[0] = one_float(kind);
            return;
        }
        v.kind = components == 2 ? Value::Kind::vec2 : Value::Kind::vec3;
        for (unsigned i = 0; i < components; ++i) {
            auto c = one_float(kind);
            // Every component is read, but a fourth has no place in the value and is dropped;
            // skipping its read would leave the reader in the wrong spot.
            if (i < 3)
                v.floats[i] = c;
        }
        return;
    }
}

namespace {

// What the serializers of `m` keep, before any is made: every field with the names it copies (which one long symbol
// may be for all of them), every serializer with its list of fields and its name kept three times (its own, and the
// keys of both maps). A symbol the message does not have counts nothing; building then fails.
std::uint64_t kept_bytes(const FlattenedSerializer& m)
{
    const auto length = [&](std::optional<std::int32_t> at) -> std::uint64_t {
        const auto* text = symbol(m, at);
        return text ? text->size() : 0;
    };
    std::uint64_t bytes = sizeof(Serializers) + base::bytes_for(m.fields.size(), sizeof(std::unique_ptr<Field>))
        + base::bytes_for(m.serializers.size(), sizeof(std::unique_ptr<Serializer>));
    // The single byte added is the dot that build puts between the send node and the variable
    // name.
    for (const auto& f : m.fields)
        bytes += sizeof(Field) + block_bytes + length(f.var_name_sym) + length(f.send_node_sym) + 1
            + length(f.var_type_sym) + base::bytes_for(f.polymorphic_types.size(), sizeof(const Serializer*));
    for (const auto& s : m.serializers)
        bytes += sizeof(Serializer) + block_bytes + base::bytes_for(s.fields_index.size(), sizeof(const Field*))
            + base::bytes_for(sizeof(std::string) + length(s.name_sym) + map_node_bytes + 16, 3);
    return bytes;
}

} // namespace

namespace {

// A serializer's name and version, as fields name the serializer of their tables.
struct NameVersion {
    std::string_view name;
    std::int32_t version;
    bool operator==(const NameVersion&) const = default;
};

// Mixes the version into the name's hash so that versions of one serializer do not all share a
// hash. It must agree with the equality above, which compares both parts.
struct NameVersionHash {
    std::size_t operator()(const NameVersion& key) const
    {
        return std::hash<std::string_view> {}(key.name) ^ (static_cast<std::size_t>(key.version) * 0x9E3779B97F4A7C15u);
    }
};

// Used for the text of a failure only; the maps do not look anything up by it.
std::string key_text(std::string_view name, std::int32_t version)
{
    return std::string(name) + "#" + std::to_string(version);
}

} // namespace

// Makes the tables in a fixed order: the charge, the sizes, the fields, the serializers with their
// field lists, then the links from fields to serializers. Any symbol, field or serializer index
// that does not resolve fails the build with a text. The charge is made through the caller's
// `held` before anything is allocated and is not undone here on a later failure.
base::Result<std::unique_ptr<Serializers>, std::string> Serializers::build(const FlattenedSerializer& m,
                                                                           base::BudgetCharge& held)
{
    if (auto charged = held.grow(kept_bytes(m)); !charged)
        return base::unexpected(charged.error().to_string());
    auto out = std::make_unique<Serializers>();
    // The names and the lists at their sizes first, so that what points into them stays where it points.
    std::size_t name_bytes = 0;
    for (const auto& f : m.fields) {
        const auto* name = symbol(m, f.var_name_sym);
        const auto* node = symbol(m, f.send_node_sym);
        // Must count exactly what keep_name appends: node "CBody" and name "m_x" are kept as
        // "CBody.m_x", 5 + 1 + 3 = 9 bytes. A lower count would let the buffer move and leave the
        // views already handed out dangling.
        name_bytes += (name ? name->size() : 0) + (node && !node->empty() ? node->size() + 1 : 0);
    }
    std::size_t list_length = 0;
    for (const auto& s : m.serializers) {
        const auto* name = symbol(m, s.name_sym);
        name_bytes += name ? name->size() : 0;
        list_length += s.fields_index.size();
    }
    out->names_.reserve(name_bytes);
    out->field_lists_.reserve(list_length);
    out->fields_.reserve(m.fields.size());
    out->serializers_.reserve(m.serializers.size());
    const auto keep_name = [&names = out->names_](std::string_view node, std::string_view name) {
        const auto from = names.size();
        if (!node.empty()) {
            names += node;
            names += '.';
        }
        names += name;
        return std::string_view(names).substr(from);
    };
    // Shared decoders for paths that end on something other than a field's own value: whether a
    // table is there, which object a pointer holds, and how long a vector is.
    out->boolean_.kind = Decoder::Kind::boolean;
    out->polymorphic_.kind = Decoder::Kind::polymorphic;
    out->length_.kind = Decoder::Kind::unsigned32;
    for (const auto& f : m.fields) {
        auto& field = out->fields_.emplace_back();
        auto name = symbol(m, f.var_name_sym);
        auto type = symbol(m, f.var_type_sym);
        // Name and type are required; the node, encoder and serializer symbols may be missing.
        if (!name || !type)
            return base::unexpected(std::string("a serializer field names a symbol the table does not have"));
        auto node = symbol(m, f.send_node_sym);
        field.name = keep_name(node ? *node : std::string_view(), *name);
        auto encoder_name = symbol(m, f.var_encoder_sym);
        std::string_view encoder = encoder_name ? *encoder_name : std::string_view();
        // The game sends the simulation and animation times as ticks: it names no encoder for them, only the
        // serializer of the variable.
        auto var_serializer = symbol(m, f.var_serializer_sym);
        if (encoder.empty() && var_serializer
            && (*var_serializer == "simulationTimeSerializer" || *var_serializer == "animTimeSerializer"
                || *var_serializer == "funcRotatingSimulationTimeSerializer"))
            encoder = "simtime";
        auto parsed = parse_type(*type);
        auto serializer_name = symbol(m, f.field_serializer_name_sym);
        // The tests go by precedence: a named serializer makes the field a table whatever its type
        // says, then comes a fixed count, then a vector type.
        if (serializer_name) {
            field.serializer_name_sym = *f.field_serializer_name_sym;
            field.serializer_version = f.field_serializer_version;
            // Components behind a pointer hold one instance; any other serializer field is a vector of them
            // (embedded structures are flattened into their owner, named by the send node).
            bool pointer = parsed.pointer || parsed.base == "CBodyComponent" || parsed.base == "CLightComponent"
                || parsed.base == "CPhysicsComponent" || parsed.base == "CRenderComponent"
                || parsed.base == "CPlayerLocalData";
            field.model = pointer ? Field::Model::fixed_table : Field::Model::variable_table;
        } else if (parsed.count > 0 && parsed.base != "char") {
            field.model = Field::Model::fixed_array;
            field.array_length = parsed.count;
            field.decoder = make_decoder(parsed.base, f, encoder);
        } else if (is_vector_type(parsed.base)) {
            field.model = Field::Model::variable_array;
            // For "CNetworkUtlVectorBase< CHandle< CBaseEntity > >" the inner type is parsed once
            // more, and its base "CHandle" decides the element's decoder.
            field.decoder = make_decoder(parse_type(parsed.inner).base, f, encoder);
        } else {
            field.decoder = make_decoder(parsed.base, f, encoder);
        }
    }
    std::unordered_map<NameVersion, Serializer*, NameVersionHash> by_key;
    by_key.reserve(m.serializers.size());
    out->by_name_.reserve(m.serializers.size());
    for (const auto& s : m.serializers) {
        auto name = symbol(m, s.name_sym);
        if (!name)
            return base::unexpected(std::string("a serializer names a symbol the table does not have"));
        auto& serializer = out->serializers_.emplace_back();
        serializer.name = keep_name({}, *name);
        serializer.version = s.version;
        const auto first = out->field_lists_.size();
        for (auto index : s.fields_index) {
            if (index < 0 || static_cast<std::size_t>(index) >= out->fields_.size())
                return base::unexpected(std::string("a serializer names a field the table does not have"));
            // The pointer stays good because fields_ is complete by now and does not grow again.
            out->field_lists_.push_back(&out->fields_[static_cast<std::size_t>(index)]);
        }
        serializer.fields = std::span<const Field* const>(out->field_lists_.data() + first, s.fields_index.size());
        by_key[{serializer.name, s.version}] = &serializer;
        // The map by name ignores the version: when several serializers share a name, the last in
        // the message is the one find returns.
        out->by_name_[serializer.name] = &serializer;
    }
    // Links wait until all serializers exist, since a field may name one that comes later or the
    // very one that contains it.
    for (auto& field : out->fields_) {
        if (field.serializer_name_sym < 0)
            continue;
        // The index needs no check here: it was stored only after symbol() had found it.
        const auto& name = m.symbols[static_cast<std::size_t>(field.serializer_name_sym)];
        auto found = by_key.find({name, field.serializer_version});
        if (found == by_key.end())
            return base::unexpected("a field refers to the serializer " + key_text(name, field.serializer_version)
                                    + " that the table does not have");
        field.serializer = found->second;
    }
    // fields_ has one entry for each message field in the same order, so i fits both. The order of
    // the choices must be kept as sent, because resolve picks among them by position.
    for (std::size_t i = 0; i < m.fields.size(); ++i)
        for (auto [sym, version] : m.fields[i].polymorphic_types) {
            auto name = symbol(m, sym);
            auto found = name ? by_key.find({*name, version}) : by_key.end();
            if (found == by_key.end())
                return base::unexpected(std::string("a field may hold a serializer that the table does not have"));
            out->fields_[i].polymorphic.push_back(found->second);
        }
    return out;
}

const Serializer* Serializers::find(std::string_view name) const
{
    auto found = by_name_.find(name);
    return found == by_name_.end() ? nullptr : found->second;
}

// Finds the field a path leads to, or null when the path does not fit the serializers. A path that
// ends on an element gives the field of the whole array or table: with a variable table as field
// 4, both {4} and {4, 7} give that field, and {4, 7, 2} gives field 2 of its serializer. Unlike
// resolve, it follows the declared serializer of a pointer without asking for a choice, and does
// not check an element against the array's length.
const Field* Serializers::field_at(const Serializer& root, const FieldPath& path) const
{
    const Serializer* s = &root;
    for (std::size_t i = 0; i < path.size; ++i) {
        // A negative index turns into a huge one and is refused by the bounds test below.
        auto index = static_cast<std::size_t>(path.index[i]);
        if (!s || index >= s->fields.size())
            return nullptr;
        const Field* f = s->fields[index];
        if (i + 1 == path.size)
            return f;
        switch (f->model) {
        case Field::Model::fixed_table:
            s = f->serializer;
            break;
        case Field::Model::variable_table:
            ++i; // the element index
            if (i + 1 == path.size)
                return f;
            s = f->serializer;
            break;
        case Field::Model::fixed_array:
        case Field::Model::variable_array:
            return i + 2 == path.size ? f : nullptr;
        case Field::Model::simple:
            return nullptr;
        }
    }
    return nullptr;
}

// Finds the decoder for the value at a path, or null when there is none. A path ending on a
// variable table or array gives its length, one ending on a table's element gives a boolean, and
// one ending on a fixed table tells whether it is there. `chose` is set to true when the answer
// depends on `choices` and is never set to false, so the caller has to clear it beforehand.
const Decoder* Serializers::resolve(const Serializer& root, const FieldPath& path, const PointerChoices& choices,
                                    bool* chose) const
{
    const Serializer* s = &root;
    for (std::size_t i = 0; i < path.size; ++i) {
        auto index = static_cast<std::size_t>(path.index[i]);
        if (!s || index >= s->fields.size())
            return nullptr;
        const Field* f = s->fields[index];
        bool last = i + 1 == path.size;
        switch (f->model) {
        case Field::Model::simple:
            return last ? &f->decoder : nullptr;
        case Field::Model::fixed_table:
            if (last)
                return f->polymorphic.empty() ? &boolean_ : &polymorphic_;
            s = f->serializer;
            if (!f->polymorphic.empty()) {
                if (chose)
                    *chose = true;
                // The choice is kept under the pointer's own path, which is the part walked so
                // far: for {3, 5} with a pointer at field 3, it is looked up under {3}.
                FieldPath pointer = path;
                pointer.size = static_cast<std::uint8_t>(i + 1);
                auto chosen = choices.chosen(pointer);
                // 0 keeps the field's declared serializer and k takes entry k - 1 of the list, so
                // a choice equal to the size is still valid.
                if (chosen > f->polymorphic.size())
                    return nullptr;
                if (chosen > 0)
                    s = f->polymorphic[chosen - 1];
            }
            break;
        case Field::Model::variable_table:
            if (last)
                return &length_;
            ++i;
            if (i + 1 == path.size)
                return &boolean_;
            s = f->serializer;
            break;
        case Field::Model::fixed_array:
            // A fixed array has no length to send, so a path must name exactly one element. A
            // negative index becomes a large unsigned number and fails the comparison.
            if (last || i + 2 != path.size || static_cast<std::uint32_t>(path.index[i + 1]) >= f->array_length)
                return nullptr;
            return &f->decoder;
        case Field::Model::variable_array:
            if (last)
                return &length_;
            return i + 2 == path.size ? &f->decoder : nullptr;
        }
    }
    return nullptr;
}

// Turns a dotted name into a path from the root, or nothing when no field fits. Field names
// contain dots themselves, so each round takes the longest name that fits: with fields "a" and
// "a.b", "a.b.c" goes through "a.b" and looks for "c" in its serializer. There is no way back to a
// shorter name if that fails.
std::optional<FieldPath> Serializers::lookup(const Serializer& root, std::string_view dotted) const
{
    FieldPath path;
    const Serializer* s = &root;
    while (s) {
        const Field* best = nullptr;
        std::size_t best_index = 0;
        for (std::size_t i = 0; i < s->fields.size(); ++i) {
            const auto& name = s->fields[i]->name;
            if (dotted.size() < name.size() || dotted.compare(0, name.size(), name) != 0)
                continue;
            // The name must end at a dot: "a.b" does not fit "a.bc".
            if (dotted.size() > name.size() && dotted[name.size()] != '.')
                continue;
            if (!best || name.size() > best->name.size()) {
                best = s->fields[i];
                best_index = i;
            }
        }
        // The depth is tested before the write below, which would otherwise run past the path's
        // fixed room.
        if (!best || path.size >= max_path_depth)
            return std::nullopt;
        path.index[path.size++] = static_cast<std::int32_t>(best_index);
        if (dotted.size() == best->name.size())
            return path;
        // Only fixed tables can be passed through by name, since elements of arrays and variable
        // tables are numbered, not named. A pointer with choices is followed through its declared
        // serializer.
        if (best->model != Field::Model::fixed_table)
            return std::nullopt;
        dotted.remove_prefix(best->name.size() + 1);
        s = best->serializer;
    }
    return std::nullopt;
}

} // namespace cs2_demo::parser
