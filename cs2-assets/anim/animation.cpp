/*
 * Reads skeletons and clips from KV3 data, samples clips and matches a model's bones to a
 * skeleton. The load functions find a resource by name and hand its DATA block to the read
 * functions, which can also be called directly. Reading a clip unpacks every frame at once, so
 * sampling only blends two finished frames and never touches compressed words. Sizes taken from
 * the data are checked against fixed limits and charged to a budget before the memory is reserved.
 * Transforms in a frame are in track order, and a binding maps model bones to positions in the
 * skeleton's bone list.
 */
#include "cs2-assets/anim/animation.h"

#include "cs2-assets/game_files.h"
#include "cs2-assets/little_endian.h"

#include "base/memory_budget.h"

#include <fmt/format.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <type_traits>

namespace {

using assets::kv3::Kind;
using assets::kv3::Value;
using assets::mesh::BoneTransform;
using Quaternion = std::array<float, 4>;

// Scales to unit length. The test is written as a negated comparison so that a NaN length also
// ends as the identity, as zero and infinity do.
Quaternion normalised(Quaternion q)
{
    const float length = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
    if (!(length > 0) || !std::isfinite(length))
        return {0, 0, 0, 1};
    return {q[0] / length, q[1] / length, q[2] / length, q[3] / length};
}

// Reads any numeric or boolean kind as an integer. The optional is dereferenced only for these
// four kinds; everything else takes the fallback.
std::int64_t integer(const Value& value, std::int64_t fallback)
{
    switch (value.kind()) {
    case Kind::Bool:
    case Kind::Int:
    case Kind::UInt:
    case Kind::Float:
        return *value.as_i64();
    default:
        return fallback;
    }
}

float number(const Value& value, float fallback)
{
    auto n = value.as_f64();
    return n ? static_cast<float>(*n) : fallback;
}

// The interval a 16-bit word is spread over: with start -10 and length 20, word 0 gives -10 and
// word 65535 gives 10.
struct Range {
    float start = 0;
    float length = 0;
};

Range range_of(const Value& value)
{
    return {number(value.get("m_flRangeStart"), 0), number(value.get("m_flRangeLength"), 0)};
}

// The settings for unpacking one track. A static part has no words in the pose data: its rotation
// is the constant one, and its translation or scale is the start of the range. The read offset
// counts 16-bit words, not bytes.
struct Track {
    std::int64_t read_offset = 0;
    bool rotation_static = false;
    Quaternion constant_rotation{0, 0, 0, 1};
    std::array<Range, 3> translation;
    bool translation_static = false;
    Range scale;
    bool scale_static = false;
};

Track track_of(const Value& value)
{
    Track t;
    t.read_offset = integer(value.get("m_nTrackReadOffset"), 0);
    t.rotation_static = value.get("m_bIsRotationStatic").is_truthy();
    // A list of any other length leaves the identity rotation in place.
    if (const auto list = value.get("m_constantRotation").as_list(); list.size() == 4)
        t.constant_rotation = normalised({number(list[0], 0), number(list[1], 0), number(list[2], 0), number(list[3], 0)});
    t.translation = {range_of(value.get("m_translationRangeX")), range_of(value.get("m_translationRangeY")),
                     range_of(value.get("m_translationRangeZ"))};
    t.translation_static = value.get("m_bIsTranslationStatic").is_truthy();
    t.scale = range_of(value.get("m_scaleRange"));
    t.scale_static = value.get("m_bIsScaleStatic").is_truthy();
    return t;
}

// What the heap takes for one block beyond what was asked: its header and the rounding of its size.
constexpr std::uint64_t frame_heap_overhead = 16;

assets::AssetError too_short()
{
    return assets::asset_error("clip pose data too short");
}

// Dividing by 65535 rather than 65536 lets the largest word reach exactly 1, the far end of its
// range.
float unit(std::uint16_t word)
{
    return static_cast<float>(word) / 65535.0f;
}

} // namespace

// Three components are stored in 15 bits each, and the fourth is rebuilt from the unit length of a
// quaternion. The spare top bits of w0 and w1 form the position of the rebuilt component, and that
// of w2 is its sign. For example, w0 with its top bit set and w1 without gives 2, so the rebuilt
// value becomes z.
std::array<float, 4> assets::anim::decode_rotation(std::uint16_t w0, std::uint16_t w1, std::uint16_t w2)
{
    const float k = std::bit_cast<float>(0x3835065Du);
    const float b = std::bit_cast<float>(0xBF3504F3u);
    // Maps 0 to about -0.7071 and 32767 to about 0.7071. That range is enough when the omitted
    // component is the largest, as no other can then exceed it.
    const float a = static_cast<float>(w0 & 32767) * k + b;
    const float bb = static_cast<float>(w1 & 32767) * k + b;
    const float c = static_cast<float>(w2 & 32767) * k + b;
    // The three stored squares can add up to more than 1, through rounding or odd input; the clamp
    // then gives 0 instead of the NaN a negative root would produce.
    float d = std::sqrt(std::max(0.0f, ((1 - a * a) - bb * bb) - c * c));
    if (w2 & 0x8000)
        d = -d;
    Quaternion q;
    switch (2 * (w0 >> 15) + (w1 >> 15)) {
    case 0:
        q = {d, a, bb, c};
        break;
    case 1:
        q = {a, d, bb, c};
        break;
    case 2:
        q = {a, bb, d, c};
        break;
    default:
        q = {a, bb, c, d};
        break;
    }
    return normalised(q);
}

base::Result<assets::anim::Skeleton, assets::AssetError> assets::anim::read_skeleton(const resource::Resource& resource)
{
    auto data = resource::read_kv3_block(resource, "DATA");
    if (!data)
        return base::unexpected(std::move(data.error()).with_context("skeleton DATA"));
    Skeleton skeleton;
    skeleton.id = std::string(data->get("m_ID").as_text().value_or(""));
    for (const auto& name : data->get("m_boneIDs").as_list())
        skeleton.bone_names.emplace_back(name.as_text().value_or(""));
    // Going through 32 unsigned bits makes a parent stored as 4294967295 come out as -1, the same
    // as a value that isn't a number.
    for (const auto& parent : data->get("m_parentIndices").as_list())
        skeleton.parents.push_back(static_cast<std::int32_t>(static_cast<std::uint32_t>(integer(parent, -1))));
    skeleton.reference_pose = read_bone_transforms(data->get("m_parentSpaceReferencePose"));
    // The three lists are parallel and share the bone number as index, so unequal lengths would
    // let a later lookup run past the shortest.
    if (skeleton.bone_names.empty() || skeleton.bone_names.size() != skeleton.parents.size() ||
        skeleton.bone_names.size() != skeleton.reference_pose.size())
        return base::unexpected(asset_error("skeleton bone lists disagree"));
    return skeleton;
}

// Works in a fixed order: check the frame count, copy words, offsets and track settings out of the
// tree, check the size of the frames in memory, then unpack frame by frame. Any failure returns an
// error and no partial clip.
base::Result<assets::anim::Clip, assets::AssetError> assets::anim::read_clip(std::string_view name, const kv3::Value& data)
{
    const Value& root = data.kind() == Kind::Object ? data : kv3::null_value();
    // A missing, zero or negative count still gives one frame, which also keeps the later casts to
    // unsigned types meaningful.
    const std::int64_t frame_count = std::max<std::int64_t>(1, integer(root.get("m_nNumFrames"), 0));
    const auto settings = root.get("m_trackCompressionSettings").as_list();

    // A damaged frame count could ask for any amount of memory even with static tracks and no pose words at all.
    const std::uint64_t per_frame = std::max<std::uint64_t>(1, settings.size());
    // Dividing the limit avoids a product that could overflow. With 100 tracks, 16777216 / 100
    // allows 167772 frames; without tracks the divisor is 1, so the frame count itself stays
    // limited.
    if (static_cast<std::uint64_t>(frame_count) > max_clip_transforms / per_frame)
        return base::unexpected(asset_error(fmt::format("clip of {} frames x {} tracks is over the limit of {} poses",
                                                        frame_count, settings.size(), max_clip_transforms)));

    base::MemoryBudget budget("the clip's frames and tracks", read_clip_heap_ceiling);
    base::BudgetCharge taken(budget);
    auto charge = [&](std::uint64_t bytes) -> base::Result<void, AssetError> {
        auto grown = taken.grow(bytes);
        if (!grown)
            return base::unexpected(budget_error(grown.error()));
        return {};
    };
    // Charges a list's full size before reserving it, so a refused size never reaches the
    // allocator. Filling the list up to that count then causes no further allocation.
    auto room = [&](auto& list, std::uint64_t count) -> base::Result<void, AssetError> {
        TRY(charge(base::bytes_for(count, sizeof(typename std::decay_t<decltype(list)>::value_type))));
        list.reserve(static_cast<std::size_t>(count));
        return {};
    };
    std::vector<std::uint16_t> words;
    if (const auto* blob = root.get("m_compressedPoseData").get_if<kv3::Bytes>()) {
        const auto& bytes = **blob;
        TRY(room(words, bytes.size() / 2));
        // Halving the size drops an odd last byte, so both bytes of every word read below lie
        // inside the blob: 7 bytes give 3 words.
        words.resize(bytes.size() / 2);
        for (std::size_t i = 0; i < words.size(); ++i)
            words[i] = *u16_at(bytes, 2 * i);
    }
    std::vector<std::int64_t> offsets;
    const auto offset_values = root.get("m_compressedPoseOffsets").as_list();
    TRY(room(offsets, offset_values.size()));
    for (const auto& offset : offset_values)
        offsets.push_back(integer(offset, 0));
    std::vector<Track> tracks;
    TRY(room(tracks, settings.size()));
    for (const auto& setting : settings)
        tracks.push_back(track_of(setting));

    // Each frame is a list of its own, so a frame costs the list and the heap's block of its transforms besides
    // them: with few tracks that is more than the transforms.
    const std::uint64_t frame_bytes = sizeof(std::vector<BoneTransform>) +
                                      (tracks.empty() ? 0 : tracks.size() * sizeof(BoneTransform) + frame_heap_overhead);
    // This can refuse a clip that passed the first check. With a 24-byte vector and 32-byte
    // transforms, a frame of one track costs 24 + 32 + 16 = 72 bytes, so 7456540 frames fit
    // instead of 16777216.
    if (static_cast<std::uint64_t>(frame_count) > max_clip_bytes / frame_bytes)
        return base::unexpected(asset_error(fmt::format("clip of {} frames x {} tracks takes more than {} bytes in memory",
                                                        frame_count, tracks.size(), max_clip_bytes)));

    TRY(charge(static_cast<std::uint64_t>(frame_count) * frame_bytes));
    Clip clip;
    clip.name = std::string(name);
    clip.frames.resize(static_cast<std::size_t>(frame_count));
    const std::uint64_t word_count = words.size();
    for (std::int64_t f = 0; f < frame_count; ++f) {
        // A frame beyond the end of the offset list reads from offset 0, leaving just the track's
        // own offset.
        const std::int64_t frame_offset = static_cast<std::size_t>(f) < offsets.size() ? offsets[static_cast<std::size_t>(f)] : 0;
        auto& frame = clip.frames[static_cast<std::size_t>(f)];
        frame.reserve(tracks.size());
        for (const auto& track : tracks) {
            // 64-bit wrapping arithmetic, as a position read from damaged data may be anything.
            std::uint64_t p = static_cast<std::uint64_t>(track.read_offset) + static_cast<std::uint64_t>(frame_offset);
            // Takes the next three words and moves the position past them. The first test must
            // come before the sum: near the top of 64 bits, p + 3 would wrap to a small number and
            // pass the bound.
            auto take3 = [&]() -> std::optional<std::array<std::uint16_t, 3>> {
                if (p > UINT64_MAX - 3 || p + 3 > word_count)
                    return std::nullopt;
                std::array<std::uint16_t, 3> out{words[p], words[p + 1], words[p + 2]};
                p += 3;
                return out;
            };
            BoneTransform t;
            // The words of a track lie in the order rotation, translation, scale, and static parts
            // take no space. These blocks must therefore run in this order: with a static
            // rotation, translation is at p to p + 2 and an animated scale at p + 3.
            if (track.rotation_static) {
                t.rotation = track.constant_rotation;
            } else {
                auto w = take3();
                if (!w)
                    return base::unexpected(too_short());
                t.rotation = decode_rotation((*w)[0], (*w)[1], (*w)[2]);
            }
            if (track.translation_static) {
                t.translation = {track.translation[0].start, track.translation[1].start, track.translation[2].start};
            } else {
                auto w = take3();
                if (!w)
                    return base::unexpected(too_short());
                for (int k = 0; k < 3; ++k)
                    t.translation[k] = track.translation[k].start + track.translation[k].length * unit((*w)[k]);
            }
            if (track.scale_static) {
                t.scale = track.scale.start;
            } else {
                // Scale is one word and the last part of a track, so the position needn't move on;
                // the next track starts from its own offset.
                if (p >= word_count)
                    return base::unexpected(too_short());
                t.scale = track.scale.start + track.scale.length * unit(words[p]);
            }
            frame.push_back(t);
        }
    }
    const Value& root_motion = root.get("m_rootMotion").get("m_transforms");
    // Charged before the call, as read_bone_transforms reserves one transform for each element of
    // the list.
    TRY(charge(base::bytes_for(root_motion.as_list().size(), sizeof(BoneTransform))));
    clip.root_motion = read_bone_transforms(root_motion);
    // A clip without root motion gets a single default transform, so code may read the first entry
    // without a check.
    if (clip.root_motion.empty())
        clip.root_motion.emplace_back();
    clip.skeleton = std::string(root.get("m_skeleton").as_text().value_or(""));
    const float duration = number(root.get("m_flDuration"), 0);
    // The comparison also turns a NaN duration into 0, which sample_clip treats as a clip that
    // stands still.
    clip.duration = duration > 0 ? duration : 0;
    clip.additive = root.get("m_bIsAdditive").is_truthy();
    return clip;
}

namespace {

// Turns a resource that is absent, which isn't a failure of the read itself, into an error
// carrying its name. Both load functions below go through it.
base::Result<assets::resource::Resource, assets::AssetError> resource_named(const assets::GameFiles& files, std::string_view name)
{
    auto resource = TRY(assets::read_resource_context(files, name));
    if (!resource)
        return base::unexpected(assets::asset_error(fmt::format("{} isn't in the game files", name)));
    return std::move(*resource);
}

} // namespace

base::Result<assets::anim::Skeleton, assets::AssetError> assets::anim::load_skeleton(const GameFiles& files,
                                                                                   std::string_view name)
{
    const auto resource = TRY(resource_named(files, name));
    return read_skeleton(resource);
}

base::Result<assets::anim::Clip, assets::AssetError> assets::anim::load_clip(const GameFiles& files, std::string_view name)
{
    const auto resource = TRY(resource_named(files, name));
    auto data = resource::read_kv3_block(resource, "DATA");
    if (!data)
        return base::unexpected(std::move(data.error()).with_context("clip DATA"));
    return read_clip(name, *data);
}

// Works on the same DATA value as read_clip, which doesn't keep events in the clip, so a caller
// who wants both needs both calls.
std::vector<assets::anim::ClipEvent> assets::anim::clip_events(const kv3::Value& data)
{
    std::vector<ClipEvent> events;
    for (const auto& entry : data.get("m_events").as_list()) {
        const auto start = entry.get("m_flStartTimeSeconds").as_f64();
        if (!start)
            continue;
        events.push_back({std::string(entry.get("m_ID").as_text().value_or("")),
                          std::string(entry.get("m_secondaryID").as_text().value_or("")), float(*start)});
    }
    return events;
}

// A clip without frames leaves the output empty. One frame, or a duration of 0, gives the first
// frame whatever the time. Times outside the clip are held at its ends; there is no looping.
void assets::anim::sample_clip(const Clip& clip, float time, std::vector<mesh::BoneTransform>& out)
{
    out.clear();
    const std::size_t n = clip.frames.size();
    if (n == 0)
        return;
    std::size_t i0 = 0, i1 = 0;
    float u = 0;
    if (n >= 2 && clip.duration > 0) {
        const float t = std::clamp(time, 0.0f, clip.duration);
        // The first frame lies at 0 and the last at the full duration, so n frames make n - 1
        // steps. With 5 frames over 2 seconds, time 0.75 gives position 1.5: frames 1 and 2,
        // blended by half.
        const float position = t / clip.duration * static_cast<float>(n - 1);
        const float floor = std::floor(position);
        i0 = floor > 0 ? std::min(static_cast<std::size_t>(floor), n - 1) : 0;
        // At the very end the next frame would be past the list; it becomes the last frame itself,
        // with a blend of 0.
        i1 = std::min(i0 + 1, n - 1);
        u = position - static_cast<float>(i0);
    }
    const auto& a = clip.frames[i0];
    const auto& b = clip.frames[i1];
    const std::size_t tracks = std::min(a.size(), b.size());
    out.reserve(tracks);
    for (std::size_t k = 0; k < tracks; ++k) {
        Quaternion rb = b[k].rotation;
        const auto& ra = a[k].rotation;
        // A quaternion and its negative are the same rotation. Flipping one when their dot product
        // is negative makes the blend take the short way round, instead of passing near zero.
        if (ra[0] * rb[0] + ra[1] * rb[1] + ra[2] * rb[2] + ra[3] * rb[3] < 0)
            for (float& c : rb)
                c = -c;
        BoneTransform t;
        // A straight blend of two unit quaternions comes out shorter than 1, so it has to be
        // scaled back before use as a rotation.
        t.rotation = normalised({(1 - u) * ra[0] + u * rb[0], (1 - u) * ra[1] + u * rb[1], (1 - u) * ra[2] + u * rb[2],
                                 (1 - u) * ra[3] + u * rb[3]});
        for (int c = 0; c < 3; ++c)
            t.translation[c] = (1 - u) * a[k].translation[c] + u * b[k].translation[c];
        t.scale = a[k].scale + u * (b[k].scale - a[k].scale);
        out.push_back(t);
    }
}

// The map has one entry for each model bone, in the model's order, and the parents, rest pose and
// inverse binds copied from the model share that index. A model bone whose name the skeleton lacks
// gets no entry value; if a name occurs twice in the skeleton, the first one is taken.
assets::anim::SkeletonBinding assets::anim::bind_skeleton(const mesh::ModelSkeleton& model, const Skeleton& skeleton)
{
    SkeletonBinding binding;
    for (const auto& name : model.names) {
        auto it = std::find(skeleton.bone_names.begin(), skeleton.bone_names.end(), name);
        binding.bone_map.push_back(it == skeleton.bone_names.end()
                                       ? std::nullopt
                                       : std::optional<std::size_t>(static_cast<std::size_t>(it - skeleton.bone_names.begin())));
    }
    binding.parents = model.parents;
    binding.rest_pose = model.locals;
    binding.inverse_binds = model.inverse_binds;
    return binding;
}

