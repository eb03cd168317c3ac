#include "cs2-demo/wire/proto_reader.h"

#include <bit>
#include <cstring>

float cs2_demo::wire::ProtoField::as_float() const
{
    return std::bit_cast<float>(static_cast<std::uint32_t>(value));
}

bool cs2_demo::wire::read_varint64(std::span<const std::uint8_t> data, std::size_t& at, std::uint64_t& value)
{
    value = 0;
    for (int shift = 0; shift < 70; shift += 7) {
        if (at >= data.size())
            return false;
        auto byte = data[at++];
        value |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
        if (!(byte & 0x80))
            return true;
    }
    return false;
}

bool cs2_demo::wire::ProtoReader::read_varint(std::uint64_t& value)
{
    return read_varint64(data_, at_, value);
}

bool cs2_demo::wire::ProtoReader::next(ProtoField& field)
{
    if (failed_ || at_ >= data_.size())
        return false;
    std::uint64_t key = 0;
    if (!read_varint(key) || (key >> 3) == 0 || (key >> 3) > 0x1FFFFFFF) {
        failed_ = true;
        return false;
    }
    field.number = static_cast<std::uint32_t>(key >> 3);
    field.bytes = {};
    field.value = 0;
    switch (key & 7) {
    case 0:
        field.type = WireType::varint;
        if (!read_varint(field.value)) {
            failed_ = true;
            return false;
        }
        return true;
    case 1:
        field.type = WireType::fixed64;
        if (data_.size() - at_ < 8) {
            failed_ = true;
            return false;
        }
        std::memcpy(&field.value, data_.data() + at_, 8);
        at_ += 8;
        return true;
    case 2: {
        field.type = WireType::bytes;
        std::uint64_t length = 0;
        if (!read_varint(length) || length > data_.size() - at_) {
            failed_ = true;
            return false;
        }
        field.bytes = data_.subspan(at_, static_cast<std::size_t>(length));
        at_ += static_cast<std::size_t>(length);
        return true;
    }
    case 5: {
        field.type = WireType::fixed32;
        if (data_.size() - at_ < 4) {
            failed_ = true;
            return false;
        }
        std::uint32_t bits = 0;
        std::memcpy(&bits, data_.data() + at_, 4);
        field.value = bits;
        at_ += 4;
        return true;
    }
    default:
        failed_ = true;
        return false;
    }
}
