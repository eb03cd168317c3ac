/*
 * Turns a value tree into the bytes of a KV3 block, in one pass over the tree and one over the
 * layout. Encoder walks the tree depth first and sorts what it finds into lanes by width, type
 * bytes, strings and blobs; encode_3vk then joins these into one buffer, or two in version 5,
 * compresses them and puts a header in front. The header can only be written last, because its
 * counts and sizes come from the finished buffers. The legacy form keeps types and values in a
 * single stream and shares only the string table layout. The last functions build whole frames and
 * blocks by hand, without a tree.
 */
#include "tools/cs2_files/kv3_writer.h"

#include <lz4.h>
#include <zstd.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <stdexcept>

namespace cs2_files {

namespace {

using assets::kv3::Array;
using assets::kv3::Kind;
using assets::kv3::Object;
using assets::kv3::Value;

// Closes the type bytes or the blob sizes, and in most layouts with blobs the block itself.
constexpr std::uint32_t trailer = 0xffeedd00;

// The four lanes of one buffer.
struct Lanes {
    std::array<Bytes, 4> lane; // widths 1, 2, 4, 8

    // Takes a width in bytes, while count takes the lane's index: of(4) and count(2) mean the same
    // lane.
    Bytes& of(int width) { return lane[width == 1 ? 0 : width == 2 ? 1 : width == 4 ? 2 : 3]; }
    // Values, not bytes: 12 bytes in lane 2 are 12 >> 2 = 3 values.
    std::int32_t count(int i) const { return static_cast<std::int32_t>(lane[i].size() >> i); }
};

// Places the lanes from `start` as readers expect: each aligned to its width, empty ones taking no room.
void append_lanes(Bytes& out, const Lanes& lanes)
{
    const std::size_t widths[] = {1, 2, 4, 8};
    for (int i = 0; i < 4; ++i) {
        // Skipped before the padding, not after it: a buffer with one byte and no wider values
        // stays 1 byte long instead of growing to 8.
        if (lanes.lane[i].empty())
            continue;
        pad_to(out, widths[i]);
        put_bytes(out, lanes.lane[i]);
    }
}

// Splits a tree into separate streams that are each read front to back, so a value's place is
// given only by the order of the walk. Changing the order of two writes to the same stream changes
// the format. The fields are public because encode_3vk takes them over once root has returned.
class Encoder {
public:
    Encoder(int version, const Kv3Options& options) : version_(version), options_(options) {}

    void root(const Value& value)
    {
        // A node's type goes out before its payload, so a container's type precedes those of its
        // children.
        emit_type(type_of(value));
        payload(value, type_of(value), main_);
    }

    int version_;
    // Held by reference, so the options must outlive the encoder.
    const Kv3Options& options_;
    Lanes main_;
    // Gets only the elements of type 25 arrays, which type_of picks in version 5 alone.
    Lanes aux_;
    Bytes types_;
    std::vector<std::string> strings_;
    // The position of each text in strings_; the two grow together, one entry for each distinct
    // text.
    std::map<std::string, std::int32_t> string_index_;
    // Stays empty in version 1, whose blobs go into the lanes.
    std::vector<Bytes> blobs_;
    // Filled in version 5 only; the other versions put an object's member count in the 4-byte
    // lane.
    std::vector<std::int32_t> object_counts_;

private:
    std::int32_t string_of(const std::string& text)
    {
        // The size before the push is the new text's index, and a repeated text keeps its first
        // one: "a", "b", "a" give 0, 1, 0 and two stored strings.
        auto [it, added] = string_index_.try_emplace(text, static_cast<std::int32_t>(strings_.size()));
        if (added)
            strings_.push_back(text);
        return it->second;
    }

    void emit_type(std::uint8_t type)
    {
        // One string then takes three type bytes, c6 01 00. This also applies to the single
        // element type of a string array, as that goes through here too.
        if (options_.flags && version_ >= 3 && type == 6) {
            types_.push_back(0xc0 | type);
            types_.push_back(1); // a flag byte, dropped by readers
            types_.push_back(0); // the extra byte of version 3
            return;
        }
        types_.push_back(type);
    }

    // The header states the number of 2-byte values only from version 4, so older versions must
    // widen such numbers to 4 or 8 bytes.
    bool two_byte_lanes() const { return version_ >= 4; }

    // A typed array's element type when every element fits one, else 0.
    std::uint8_t uniform_element(const Array& elements) const
    {
        // Without the check for empty arrays, all_of would hold for no elements and the first test
        // would claim them; they are written as generic arrays with a count of 0.
        if (!options_.compact || elements.empty())
            return 0;
        // Each test asks for a different kind, so a mixed array fails them all, as does an
        // unsigned one with a value over 255: {1, 300} is typed when signed, but generic when
        // unsigned.
        auto all = [&](auto test) { return std::all_of(elements.begin(), elements.end(), test); };
        if (all([](const Value& v) {
                auto i = v.get_if<std::int64_t>();
                return i && *i >= INT32_MIN && *i <= INT32_MAX;
            }))
            return 11;
        if (all([](const Value& v) {
                auto u = v.get_if<std::uint64_t>();
                return u && *u <= 0xff;
            }))
            return 23;
        if (all([](const Value& v) {
                // Only doubles that survive the trip through a float pass: 0.5 does, 0.1 does not,
                // and NaN fails because it never equals itself.
                auto d = v.get_if<double>();
                return d && static_cast<double>(static_cast<float>(*d)) == *d;
            }))
            return 19;
        if (all([](const Value& v) { return v.kind() == Kind::String; }))
            return 6;
        return 0;
    }

    // Picks the type code that payload later switches on. In the compact form the tests run from
    // narrow to wide and the first fit wins: a signed 200 is too large for type 22, so it becomes
    // type 20 from version 4 and type 11 before. Codes that stand for a value by themselves, such
    // as 15 and 16 for 0 and 1, need no payload at all.
    std::uint8_t type_of(const Value& value) const
    {
        const bool compact = options_.compact;
        switch (value.kind()) {
        case Kind::Null:
            return 1;
        case Kind::Bool:
            return compact ? (*value.get_if<bool>() ? 13 : 14) : 2;
        case Kind::Int: {
            std::int64_t v = *value.get_if<std::int64_t>();
            if (!compact)
                return 3;
            if (v == 0 || v == 1)
                return v == 0 ? 15 : 16;
            if (v >= INT8_MIN && v <= INT8_MAX)
                return 22;
            if (two_byte_lanes() && v >= INT16_MIN && v <= INT16_MAX)
                return 20;
            if (v >= INT32_MIN && v <= INT32_MAX)
                return 11;
            return 3;
        }
        case Kind::UInt: {
            std::uint64_t v = *value.get_if<std::uint64_t>();
            if (!compact)
                return 4;
            if (v <= 1)
                return v == 0 ? 26 : 27;
            if (v <= 0xff)
                return 23;
            if (two_byte_lanes() && v <= 0xffff)
                return 21;
            if (v <= 0xffffffffu)
                return 12;
            return 4;
        }
        case Kind::Float: {
            double v = *value.get_if<double>();
            if (!compact || std::isnan(v))
                return 5;
            // Negative zero compares equal to 0.0 but must not take the constant, which would lose
            // its sign; it goes on to type 19, where the float keeps it.
            if (v == 0.0 && !std::signbit(v))
                return 17;
            if (v == 1.0)
                return 18;
            return static_cast<double>(static_cast<float>(v)) == v ? 19 : 5;
        }
        case Kind::String:
            return 6;
        case Kind::Blob:
            return 7;
        case Kind::Array: {
            const auto& elements = *value.get_if<Array>();
            if (!uniform_element(elements))
                return 8;
            // Up to 255 elements the count fits one byte; from 256 on, type 10 gives it four.
            // String arrays stay with type 24 in version 5, since payload writes string indices to
            // the main lanes whatever set it is given.
            if (elements.size() < 256)
                return version_ == 5 && uniform_element(elements) != 6 ? 25 : 24;
            return 10;
        }
        case Kind::Object:
            return 9;
        }
        return 1;
    }

    // `type` must be what type_of or uniform_element gave for this value, because the pointers
    // from get_if are used unchecked. `set` matters only to plain numbers and booleans; strings,
    // blobs and containers write to main_.
    void payload(const Value& value, std::uint8_t type, Lanes& set)
    {
        switch (type) {
        case 2:
            put_u8(set.of(1), *value.get_if<bool>());
            return;
        case 3:
            put_raw(set.of(8), *value.get_if<std::int64_t>());
            return;
        case 4:
            put_raw(set.of(8), *value.get_if<std::uint64_t>());
            return;
        case 5:
            put_raw(set.of(8), *value.get_if<double>());
            return;
        case 6:
            put_raw(main_.of(4), string_of(**value.get_if<assets::kv3::Text>()));
            return;
        case 7: {
            // Version 1 stores the length and the bytes in the lanes. Later versions leave no mark
            // here except the type byte: the blob's place in blobs_ ties it to its node, and
            // put_tail writes its length.
            const auto& bytes = **value.get_if<assets::kv3::Bytes>();
            if (version_ == 1) {
                put_raw(main_.of(4), static_cast<std::int32_t>(bytes.size()));
                put_bytes(main_.of(1), bytes);
            } else {
                blobs_.push_back(bytes);
            }
            return;
        }
        case 8: {
            const auto& elements = *value.get_if<Array>();
            put_raw(main_.of(4), static_cast<std::int32_t>(elements.size()));
            // Type and payload alternate for each element, so a nested container finishes all its
            // streams before the next sibling starts.
            for (const auto& element : elements) {
                emit_type(type_of(element));
                payload(element, type_of(element), main_);
            }
            return;
        }
        case 9: {
            const auto& members = *value.get_if<Object>();
            if (version_ == 5)
                object_counts_.push_back(static_cast<std::int32_t>(members.size()));
            else
                put_raw(main_.of(4), static_cast<std::int32_t>(members.size()));
            // The name's index goes into the 4-byte lane before the value, which may use that lane
            // as well. In version 4 the object {a: 7, b: "a"} gives the types 9, 22, 6 (compact,
            // no flags), the 4-byte values 2, 0, 1, 0 (count, name a, name b, text a) and the
            // single byte 7.
            for (const auto& member : members) {
                emit_type(type_of(member.value));
                put_raw(main_.of(4), string_of(*member.name));
                payload(member.value, type_of(member.value), main_);
            }
            return;
        }
        case 10:
        case 24:
        case 25: {
            const auto& elements = *value.get_if<Array>();
            // The count goes to the main lanes even for type 25; only the elements move to the
            // auxiliary ones.
            if (type == 10)
                put_raw(main_.of(4), static_cast<std::int32_t>(elements.size()));
            else
                put_u8(main_.of(1), static_cast<std::uint8_t>(elements.size()));
            const std::uint8_t element = uniform_element(elements);
            // Written once for the whole array, so every element must have the same width. That is
            // why the loop does not ask type_of for each element: it would turn the 1 in {1, 300}
            // into a constant without payload, where the array needs four bytes.
            emit_type(element);
            Lanes& lanes = type == 25 ? aux_ : main_;
            for (const auto& e : elements) {
                if (element == 11)
                    put_raw(lanes.of(4), static_cast<std::int32_t>(*e.get_if<std::int64_t>()));
                else if (element == 23)
                    put_u8(lanes.of(1), static_cast<std::uint8_t>(*e.get_if<std::uint64_t>()));
                else if (element == 19)
                    put_raw(lanes.of(4), static_cast<float>(*e.get_if<double>()));
                else
                    payload(e, element, lanes);
            }
            return;
        }
        case 11:
            put_raw(set.of(4), static_cast<std::int32_t>(*value.get_if<std::int64_t>()));
            return;
        case 12:
            put_raw(set.of(4), static_cast<std::uint32_t>(*value.get_if<std::uint64_t>()));
            return;
        case 19:
            put_raw(set.of(4), static_cast<float>(*value.get_if<double>()));
            return;
        case 20:
            put_raw(set.of(2), static_cast<std::int16_t>(*value.get_if<std::int64_t>()));
            return;
        case 21:
            put_raw(set.of(2), static_cast<std::uint16_t>(*value.get_if<std::uint64_t>()));
            return;
        case 22:
            put_raw(set.of(1), static_cast<std::int8_t>(*value.get_if<std::int64_t>()));
            return;
        case 23:
            put_u8(set.of(1), static_cast<std::uint8_t>(*value.get_if<std::uint64_t>()));
            return;
        default:
            return; // constants carry no payload
        }
    }
};


// LZ4 frames of the blobs, each decoding to at most `frame` bytes of one blob; each frame may refer back into
// everything before it, across blobs.
std::pair<Bytes, std::vector<std::uint16_t>> lz4_blob_frames(const std::vector<Bytes>& blobs, std::size_t frame)
{
    // LZ4 looks for matches in earlier input where it lies in memory, so all blobs are joined
    // first and the buffer is not touched again while the stream is in use.
    Bytes all;
    for (const auto& blob : blobs)
        put_bytes(all, blob);
    LZ4_stream_t* stream = LZ4_createStream();
    Bytes data;
    std::vector<std::uint16_t> lengths;
    std::size_t at = 0;
    for (const auto& blob : blobs) {
        std::size_t left = blob.size();
        while (left > 0) {
            // A frame ends with its blob: 40000 bytes in frames of 16384 give 16384, 16384 and
            // 7232, and the next blob starts a new frame. An empty blob gets none.
            const std::size_t chunk = std::min(left, frame);
            // With this much room the compressor cannot run out of space, even on data that does
            // not shrink.
            Bytes out(static_cast<std::size_t>(LZ4_compressBound(static_cast<int>(chunk))));
            int size = LZ4_compress_fast_continue(stream, reinterpret_cast<const char*>(all.data() + at),
                                                  reinterpret_cast<char*>(out.data()), static_cast<int>(chunk),
                                                  static_cast<int>(out.size()), 1);
            // Fits 16 bits because encode_3vk limits the frame size.
            lengths.push_back(static_cast<std::uint16_t>(size));
            data.insert(data.end(), out.begin(), out.begin() + size);
            // Runs on across blobs, unlike `left`, since it is an offset into the joined bytes.
            at += chunk;
            left -= chunk;
        }
    }
    LZ4_freeStream(stream);
    return {data, lengths};
}

// Zero-terminated texts in index order. The table does not hold its own count, so each caller
// writes that elsewhere.
Bytes strings_table(const std::vector<std::string>& strings)
{
    Bytes out;
    for (const auto& text : strings) {
        put_text(out, text);
        put_u8(out, 0);
    }
    return out;
}

void put_header_start(Bytes& out, int version, Kv3Compression method)
{
    put_u8(out, static_cast<std::uint8_t>(version));
    put_text(out, "3VK");
    for (int i = 0; i < 16; ++i)
        put_u8(out, static_cast<std::uint8_t>(0xa0 + i)); // the format identifier, which readers skip
    // The enumerator's number is what gets stored, so the order None, Lz4, Zstd is part of the
    // format.
    put_u32(out, static_cast<std::uint32_t>(method));
}

// The tail after the types: the trailer, or the blob sizes, their trailer and the LZ4 frame lengths.
void put_tail(Bytes& buffer, const std::vector<Bytes>& blobs, const std::vector<std::uint16_t>& frame_lengths)
{
    // The lengths are there only for LZ4 blobs. One blob of 40000 bytes in three LZ4 frames makes
    // a tail of 4 + 4 + 3 * 2 = 14 bytes.
    if (blobs.empty()) {
        put_u32(buffer, trailer);
        return;
    }
    for (const auto& blob : blobs)
        put_u32(buffer, static_cast<std::uint32_t>(blob.size()));
    put_u32(buffer, trailer);
    for (std::uint16_t length : frame_lengths)
        put_u16(buffer, length);
}

// Lays out versions 1 to 5. Up to version 4 everything goes into `first`: lanes, strings, types,
// tail. In version 5 `first` holds the strings and the auxiliary lanes, and `second` the object
// counts, the main lanes, the types and the tail.
Bytes encode_3vk(const Value& root, int version, const Kv3Options& options)
{
    Encoder encoder(version, options);
    encoder.root(root);
    const Kv3Compression method = options.compression;
    const auto& blobs = encoder.blobs_;
    std::uint32_t blob_total = 0;
    for (const auto& blob : blobs)
        blob_total += static_cast<std::uint32_t>(blob.size());

    Bytes blob_data;
    std::vector<std::uint16_t> frame_lengths;
    // Smaller settings still cut at 16384, while the header below states the option as it was set.
    const std::size_t frame = std::max<std::size_t>(options.blob_frame_size, 16384);
    if (!blobs.empty() && method == Kv3Compression::Lz4) {
        // At 65000 bytes the worst case of LZ4 is 65000 + 254 + 16 = 65270, still below 65536; at
        // 65535 it would be 65808.
        if (frame > 65000)
            throw std::invalid_argument("LZ4 blob frames of more than 65000 bytes may not fit their 16-bit length");
        std::tie(blob_data, frame_lengths) = lz4_blob_frames(blobs, frame);
    } else if (!blobs.empty()) {
        for (const auto& blob : blobs)
            put_bytes(blob_data, blob);
    }
    const Bytes strings = strings_table(encoder.strings_);

    Bytes first;
    Bytes second;
    if (version < 5) {
        Lanes lanes = encoder.main_;
        // The string count is the first 4-byte value, but is known only after the walk, so it is
        // put in front now, before the lanes are placed and counted.
        lanes.of(4).insert(lanes.of(4).begin(), 4, 0);
        set_u32(lanes.of(4), 0, static_cast<std::uint32_t>(encoder.strings_.size()));
        append_lanes(first, lanes);
        // Needed even after append_lanes, which does not pad for an empty 8-byte lane.
        pad_to(first, 8);
        put_bytes(first, strings);
        put_bytes(first, encoder.types_);
        put_tail(first, blobs, frame_lengths);
        // Hands the lane with the string count back, so that the header's count of 4-byte values
        // includes it.
        encoder.main_ = lanes;
    } else {
        Lanes aux = encoder.aux_;
        // In version 5 the strings open the auxiliary 1-byte lane and count as its values, which
        // is why the header's types size leaves them out.
        aux.of(1).insert(aux.of(1).begin(), strings.begin(), strings.end());
        aux.of(4).insert(aux.of(4).begin(), 4, 0);
        set_u32(aux.of(4), 0, static_cast<std::uint32_t>(encoder.strings_.size()));
        first.insert(first.end(), aux.of(1).begin(), aux.of(1).end()); // from 0, not aligned
        Lanes rest = aux;
        // The 1-byte lane is already in the buffer; cleared here, it is not written twice.
        rest.of(1).clear();
        append_lanes(first, rest);
        encoder.aux_ = aux;
        for (std::int32_t count : encoder.object_counts_)
            put_raw(second, count);
        append_lanes(second, encoder.main_);
        put_bytes(second, encoder.types_);
        put_tail(second, blobs, frame_lengths);
    }

    // Taken before any blob data joins the buffer: the header gives the blobs' size separately, as
    // blob_total.
    const std::size_t first_decoded = first.size();
    Bytes first_raw = first;
    const bool two_frames = options.zstd_two_frames && version < 5 && method == Kv3Compression::Zstd && !blobs.empty();
    if (version < 5 && method == Kv3Compression::Zstd && !two_frames)
        put_bytes(first_raw, blob_data); // versions 2-4 carry zstd blobs inside the first buffer
    Bytes first_stored = compress(method, first_raw, options.zstd_level);
    if (two_frames)
        put_bytes(first_stored, compress(method, blob_data, options.zstd_level));
    // The trailer becomes part of first_stored and of its size, so the end of the function must
    // not write it again. Unlike the usual one, it is also written when there are no blobs.
    const bool counted_trailer = options.zstd_counted_trailer && version >= 2 && version < 5 && method == Kv3Compression::Zstd;
    if (counted_trailer)
        put_u32(first_stored, trailer);
    const Bytes second_stored = version == 5 ? compress(method, second, options.zstd_level) : Bytes();
    Bytes blob_section;
    if (!blobs.empty()) {
        // With zstd, versions 2 to 4 already carry the blobs in first_stored, so nothing is left
        // for here; version 5 gives them a frame of their own. LZ4 data is already compressed,
        // frame by frame.
        if (method == Kv3Compression::Zstd)
            blob_section = version == 5 ? compress(method, blob_data, options.zstd_level) : Bytes();
        else
            blob_section = blob_data;
    }

    Bytes out;
    put_header_start(out, version, method);
    const Lanes& main = encoder.main_;
    if (version == 1) {
        // Cannot trigger while the encoder puts the blobs of version 1 in its lanes; it keeps a
        // change there from dropping them silently.
        if (!blobs.empty())
            throw std::invalid_argument("version 1 keeps blobs in its lanes");
        put_u32(out, static_cast<std::uint32_t>(main.count(0)));
        put_u32(out, static_cast<std::uint32_t>(main.count(2)));
        put_u32(out, static_cast<std::uint32_t>(main.count(3)));
        // The short header ends here: the stored size is not given, and the stored bytes run to
        // the block's end.
        put_u32(out, static_cast<std::uint32_t>(first_decoded));
        put_bytes(out, first_stored);
        return out;
    }
    // This group of counts describes the first buffer, which in version 5 holds the auxiliary
    // lanes; the main lanes get their own four counts further down.
    const Lanes& counted = version == 5 ? encoder.aux_ : main;
    put_u16(out, 0); // no dictionary
    put_u16(out, options.blob_frame_size);
    put_u32(out, static_cast<std::uint32_t>(counted.count(0)));
    put_u32(out, static_cast<std::uint32_t>(counted.count(2)));
    put_u32(out, static_cast<std::uint32_t>(counted.count(3)));
    put_u32(out, static_cast<std::uint32_t>(version == 5 ? encoder.types_.size() : strings.size() + encoder.types_.size()));
    put_u16(out, 0);
    put_u16(out, 0);
    put_u32(out, static_cast<std::uint32_t>(first_decoded));
    // In version 5 this sums both buffers and the zstd blob frame; LZ4 or plain blob bytes are
    // left out. In the older versions first_stored already contains any zstd blobs and the counted
    // trailer.
    put_u32(out, static_cast<std::uint32_t>(version == 5 ? first_stored.size() + second_stored.size() + (method == Kv3Compression::Zstd ? blob_section.size() : 0)
                                                         : first_stored.size()));
    put_u32(out, static_cast<std::uint32_t>(blobs.size()));
    put_u32(out, blob_total);
    if (version >= 4) {
        put_u32(out, static_cast<std::uint32_t>(counted.count(1)));
        put_u32(out, 0);
    }
    if (version == 5) {
        put_u32(out, static_cast<std::uint32_t>(first_decoded));
        put_u32(out, static_cast<std::uint32_t>(first_stored.size()));
        put_u32(out, static_cast<std::uint32_t>(second.size()));
        put_u32(out, static_cast<std::uint32_t>(second_stored.size()));
        for (int i = 0; i < 4; ++i)
            put_u32(out, static_cast<std::uint32_t>(main.count(i)));
        put_u32(out, 0);
        put_u32(out, static_cast<std::uint32_t>(encoder.object_counts_.size()));
        put_u32(out, 0);
        put_u32(out, 0);
    }
    put_bytes(out, first_stored);
    put_bytes(out, second_stored);
    // The closing trailer follows even an empty blob_section, so versions 2 to 4 with zstd have it
    // right after the stored bytes, outside the stated size.
    if (!blobs.empty() && !counted_trailer) {
        put_bytes(out, blob_section);
        put_u32(out, trailer);
    }
    return out;
}

// The legacy in-line encoding, with the generic node types 1 to 9 only.
void legacy_value(Bytes& out, const Value& value, std::map<std::string, std::int32_t>& index,
                  std::vector<std::string>& strings)
{
    // Indexes by first appearance, as the encoder does; a member's name is entered before any
    // strings in its value.
    auto string_of = [&](const std::string& text) {
        auto [it, added] = index.try_emplace(text, static_cast<std::int32_t>(strings.size()));
        if (added)
            strings.push_back(text);
        return it->second;
    };
    switch (value.kind()) {
    // The type byte, written by the caller, says it all.
    case Kind::Null:
        return;
    case Kind::Bool:
        put_u8(out, *value.get_if<bool>());
        return;
    case Kind::Int:
        put_raw(out, *value.get_if<std::int64_t>());
        return;
    case Kind::UInt:
        put_raw(out, *value.get_if<std::uint64_t>());
        return;
    case Kind::Float:
        put_raw(out, *value.get_if<double>());
        return;
    case Kind::String:
        put_raw(out, string_of(**value.get_if<assets::kv3::Text>()));
        return;
    case Kind::Blob: {
        const auto& bytes = **value.get_if<assets::kv3::Bytes>();
        put_raw(out, static_cast<std::int32_t>(bytes.size()));
        put_bytes(out, bytes);
        return;
    }
    case Kind::Array:
        put_raw(out, static_cast<std::int32_t>(value.as_list().size()));
        for (const auto& element : value.as_list()) {
            // The stored type is the kind's number plus one, which ties the format to the order of
            // Kind's enumerators.
            put_u8(out, static_cast<std::uint8_t>(element.kind()) + 1);
            legacy_value(out, element, index, strings);
        }
        return;
    case Kind::Object: {
        const auto& members = *value.get_if<Object>();
        put_raw(out, static_cast<std::int32_t>(members.size()));
        for (const auto& member : members) {
            // A member is name, type, value, all in the one stream and without padding.
            put_raw(out, string_of(*member.name));
            put_u8(out, static_cast<std::uint8_t>(member.value.kind()) + 1);
            legacy_value(out, member.value, index, strings);
        }
        return;
    }
    }
}

// The legacy block compression: per 16 items a mask; a set bit is a back reference (12-bit distance - 1, 4-bit
// length - 3), a clear bit a literal.
Bytes legacy_compress(const Bytes& raw)
{
    Bytes out;
    std::size_t at = 0;
    while (at < raw.size()) {
        // The mask comes before its items but is known only after them, so two bytes are reserved
        // here and filled in below.
        const std::size_t mask_at = out.size();
        put_u16(out, 0);
        std::uint16_t mask = 0;
        // Input may end within a group; the bits left over stay 0, just like literals, so a reader
        // needs the decoded size to know where to stop.
        for (int bit = 0; bit < 16 && at < raw.size(); ++bit) {
            std::size_t best_length = 0, best_back = 0;
            // Tries every distance up to 4096, the most that 12 bits hold as distance - 1. Simple
            // but slow on large input.
            for (std::size_t back = 1; back <= std::min<std::size_t>(at, 4096); ++back) {
                std::size_t length = 0;
                // The length stops at 18, as 4 bits hold length - 3. A match may run past `at`
                // into its own output: "aaaaa" becomes a literal a and a reference with distance 1
                // and length 4, stored as 0x0001.
                while (length < 18 && at + length < raw.size() && raw[at + length] == raw[at + length - back])
                    ++length;
                // Strictly greater, so among equal lengths the nearest distance wins.
                if (length > best_length) {
                    best_length = length;
                    best_back = back;
                }
            }
            // A reference costs two bytes, so a match of two saves nothing, and its length - 3
            // would be negative.
            if (best_length >= 3) {
                mask |= static_cast<std::uint16_t>(1u << bit);
                put_u16(out, static_cast<std::uint16_t>(((best_back - 1) << 4) | (best_length - 3)));
                at += best_length;
            } else {
                put_u8(out, raw[at++]);
            }
        }
        out[mask_at] = static_cast<std::uint8_t>(mask);
        out[mask_at + 1] = static_cast<std::uint8_t>(mask >> 8);
    }
    return out;
}

Bytes encode_legacy(const Value& root, bool compressed)
{
    std::map<std::string, std::int32_t> index;
    std::vector<std::string> strings;
    // Encoded before the body is put together, because this fills the string table that stands in
    // front of the values.
    Bytes values;
    put_u8(values, static_cast<std::uint8_t>(root.kind()) + 1);
    legacy_value(values, root, index, strings);
    Bytes body;
    put_u32(body, static_cast<std::uint32_t>(strings.size()));
    put_bytes(body, strings_table(strings));
    put_bytes(body, values);

    Bytes out;
    put_u32(out, 0x03564b56);
    for (int i = 0; i < 32; ++i)
        put_u8(out, static_cast<std::uint8_t>(i)); // encoding and format identifiers, which readers skip
    put_u32(out, compressed ? 1 : 0);
    if (compressed) {
        // Only the compressed form states the decoded size.
        put_u32(out, static_cast<std::uint32_t>(body.size()));
        put_bytes(out, legacy_compress(body));
    } else {
        put_bytes(out, body);
    }
    return out;
}

} // namespace

// The cast works because Legacy is 0 and V1 to V5 follow in order, so each enumerator equals its
// version number.
Bytes encode_kv3(const Value& root, const Kv3Options& options)
{
    if (options.format == Kv3Format::Legacy)
        return encode_legacy(root, options.legacy_compressed);
    return encode_3vk(root, static_cast<int>(options.format), options);
}

Bytes legacy_block(const Bytes& body, LegacyStorage storage)
{
    // The first bytes of the two encoding identifiers; the rest of each identifier is filler here.
    static constexpr std::uint8_t block_id[] = {0x46, 0x1a, 0x79, 0x95};
    static constexpr std::uint8_t lz4_id[] = {0x8a, 0x34, 0x47, 0x68};
    Bytes out;
    put_u32(out, 0x03564b56);
    const std::uint8_t* id = storage == LegacyStorage::Block ? block_id : lz4_id;
    out.insert(out.end(), id, id + 4);
    // Fills the identifier up to 32 bytes, which puts the size at offset 4 + 32 = 36.
    for (int i = 4; i < 32; ++i)
        put_u8(out, static_cast<std::uint8_t>(0x40 + i));
    put_u32(out, static_cast<std::uint32_t>(body.size()));
    put_bytes(out, storage == LegacyStorage::Block ? legacy_compress(body) : compress(Kv3Compression::Lz4, body));
    return out;
}

// `level` is for zstd only.
Bytes compress(Kv3Compression method, const Bytes& raw, int level)
{
    if (method == Kv3Compression::None)
        return raw;
    if (method == Kv3Compression::Lz4) {
        // Sized for the worst case and cut to the real length afterwards.
        Bytes out(static_cast<std::size_t>(LZ4_compressBound(static_cast<int>(raw.size()))));
        int size = LZ4_compress_default(reinterpret_cast<const char*>(raw.data()), reinterpret_cast<char*>(out.data()),
                                        static_cast<int>(raw.size()), static_cast<int>(out.size()));
        out.resize(static_cast<std::size_t>(size));
        return out;
    }
    Bytes out(ZSTD_compressBound(raw.size()));
    std::size_t size = ZSTD_compress(out.data(), out.size(), raw.data(), raw.size(), level);
    // Zstd returns errors through the size, so it has to be checked before the resize.
    if (ZSTD_isError(size))
        throw std::runtime_error(ZSTD_getErrorName(size));
    out.resize(size);
    return out;
}

Bytes zstd_run_frame(std::uint64_t size, std::uint8_t value)
{
    constexpr std::uint32_t block = 128 * 1024;
    Bytes out;
    put_u32(out, 0xfd2fb528); // the frame magic
    put_u8(out, 0x00);        // no content size, no checksum, a window descriptor follows
    put_u8(out, 7 << 3);      // a window of 2^(10 + 7) = 128 KiB, the largest block
    // Runs at least once, so a size of 0 still gives a frame with one empty last block. 300000
    // bytes give blocks of 131072, 131072 and 37856, in 6 + 3 * 4 = 18 bytes.
    do {
        const auto length = static_cast<std::uint32_t>(std::min<std::uint64_t>(size, block));
        size -= length;
        // Bit 0 marks the last block, bits 1 and 2 hold the type, the rest the length. A full
        // block that is not the last gives 0x100002, stored as 02 00 10.
        const std::uint32_t head = (length << 3) | (1u << 1) | (size == 0 ? 1u : 0u); // a run-length block
        put_u8(out, static_cast<std::uint8_t>(head));
        put_u8(out, static_cast<std::uint8_t>(head >> 8));
        put_u8(out, static_cast<std::uint8_t>(head >> 16));
        put_u8(out, value);
    } while (size > 0);
    return out;
}

// Builds by hand what encode_3vk would lay out for version 4, so that neither the tree nor the
// type bytes ever exist in memory. Three zstd frames in a row decode to one buffer: lane and array
// type, the members' types, the trailer.
Bytes true_array_block(std::uint32_t count)
{
    constexpr std::uint8_t array_type = 8;
    constexpr std::uint8_t true_type = 13;
    // The 4-byte lane (no strings, the array's count), then the types: the array's, then one a member.
    Bytes lane;
    put_u32(lane, 0);
    // The lane is now 8 bytes long, so the types can follow without the padding that encode_3vk
    // adds.
    put_u32(lane, count);
    put_u8(lane, array_type);
    Bytes trailer;
    put_u32(trailer, 0xffeedd00);
    Bytes stored = compress(Kv3Compression::Zstd, lane);
    put_bytes(stored, zstd_run_frame(count, true_type));
    put_bytes(stored, compress(Kv3Compression::Zstd, trailer));

    Bytes out{4, '3', 'V', 'K'};
    out.insert(out.end(), 16, 0x22); // the format's identifier
    put_u32(out, static_cast<std::uint32_t>(Kv3Compression::Zstd));
    put_u16(out, 0); // no dictionary
    put_u16(out, 0);
    for (std::uint32_t field : {0u, 2u, 0u, 1 + count}) // values of 1, 4 and 8 bytes; the types' size
        put_u32(out, field);
    put_u16(out, 0);
    put_u16(out, 0);
    // The decoded size is 8 lane bytes, the array's type, `count` types and 4 trailer bytes: 1013
    // for a count of 1000. The sum must fit 32 bits.
    for (std::uint32_t field : {9 + count + 4, static_cast<std::uint32_t>(stored.size()), 0u, 0u, 0u, 0u})
        put_u32(out, field); // decoded and stored sizes, no blobs, no 2-byte values
    put_bytes(out, stored);
    return out;
}

} // namespace cs2_files
