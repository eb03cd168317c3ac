// Skeletons, clips (pose words against hand-worked values), sampling, binding, skinning and the synthetic
// character with its clip.
#include "cs2-assets/anim/animation.h"
#include "cs2-assets/anim/character.h"
#include "cs2-assets/map/entities.h"

#include "kv3_build.h"
#include "loose_files.h"
#include "test-support/weighing.h"
#include "tools/cs2_files/map_writer.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cmath>

namespace {

using namespace kv3_build;
using assets::mesh::BoneTransform;
using Names = cs2_files::SyntheticNames;
using Quaternion = std::array<float, 4>;

// Compares component by component, so q and -q don't match although they are the same rotation:
// these tests fix the sign too.
void expect_near(const Quaternion& a, const Quaternion& b, float tolerance = 1e-4f)
{
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(a[i], b[i], tolerance) << "component " << i;
}

TEST(Clip, DecodesRotationWords)
{
    // The largest magnitude gives 0.7071 for three components. Their squares sum to 1.5, which
    // leaves 0 for the fourth, and normalising turns 0.7071 into 0.57735. The next line is the
    // same at the other end of the range.
    expect_near(assets::anim::decode_rotation(0x7FFF, 0x7FFF, 0x7FFF), {0, 0.57735f, 0.57735f, 0.57735f});
    expect_near(assets::anim::decode_rotation(0, 0, 0), {0, -0.57735f, -0.57735f, -0.57735f});
    // 0x3FFF is 16383, half a step below the middle of 0 to 32767, hence the tiny negative
    // components. Nearly the whole length is left to the component that isn't stored.
    expect_near(assets::anim::decode_rotation(0x3FFF, 0x3FFF, 0x3FFF), {1, -0.0000216f, -0.0000216f, -0.0000216f}, 1e-6f);
    // Top bits set in the first two words leave out the last component instead of the first; in
    // the next line the third word's top bit makes it negative.
    expect_near(assets::anim::decode_rotation(0xBFFF, 0xBFFF, 0x3FFF), {-0.0000216f, -0.0000216f, -0.0000216f, 1}, 1e-6f);
    expect_near(assets::anim::decode_rotation(0xBFFF, 0xBFFF, 0xBFFF), {-0.0000216f, -0.0000216f, -0.0000216f, -1}, 1e-6f);
    // The writer's packing reads back.
    const Quaternion q{0.1f, -0.7f, 0.2f, 0.678f};
    // The squares of q sum to about 0.9997, not 1, so the expected values are divided by the
    // length to match the decoder's normalised result.
    const float length = std::sqrt(0.01f + 0.49f + 0.04f + 0.678f * 0.678f);
    auto w = cs2_files::pack_rotation(q);
    expect_near(assets::anim::decode_rotation(w[0], w[1], w[2]), {q[0] / length, q[1] / length, q[2] / length, q[3] / length}, 1e-4f);
}

// Words against quaternions computed apart from this code, in double precision, from the 48-bit layout: 15-bit
// magnitudes m give m * sqrt(2) / 32767 - 1 / sqrt(2), the top bits of the first two words name the left-out
// component, the top bit of the third its sign, and the result is normalised. Covers all four left-out places, both
// signs, and words whose three components leave no room for a fourth.
TEST(Clip, RotationWordsMatchTheBitLayout)
{
    struct Case {
        std::array<std::uint16_t, 3> words;
        Quaternion expected;
    };
    // The first word's top bit counts 2 and the second's counts 1: 0xC800 with 0x3800 leaves out
    // component 2, and 0x3FFF with 0xDFFF component 1. Both have a third word with its top bit
    // set, so that component is negative.
    const Case cases[] = {
        {{0x4A12, 0x3C56, 0x41BC}, {0.9927789f, 0.1112873f, -0.0404622f, 0.0191845f}},
        {{0xC800, 0x3800, 0xBF00}, {0.0884126f, -0.0883695f, -0.9920950f, -0.0110273f}},
        {{0xC400, 0xBB00, 0x3A2A}, {0.0442171f, -0.0552228f, -0.0644590f, 0.9954096f}},
        {{0x3FFF, 0xDFFF, 0xA100}, {-0.0000216f, -0.8704629f, 0.3535426f, -0.3424937f}},
        {{0x4A69, 0xE000, 0xB2F3}, {0.1150422f, -0.9170365f, 0.3535858f, -0.1441749f}},
        {{0x536C, 0x7B58, 0x7DE5}, {0.2372624f, 0.2146116f, 0.6557036f, 0.6838869f}},
        {{0xFD2A, 0x4F5E, 0x21DF}, {0.6758160f, 0.1698118f, 0.6353226f, -0.3328691f}},
        {{0xB3AB, 0x0F39, 0x66AD}, {-0.1362336f, -0.5389135f, 0.7130136f, 0.4273457f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.words[0] << " " << c.words[1] << " " << c.words[2]);
        // One step of a stored magnitude is about 0.000043, so this tolerance catches an error of
        // a single step.
        expect_near(assets::anim::decode_rotation(c.words[0], c.words[1], c.words[2]), c.expected, 2e-6f);
    }
}

// A track's settings with fixed ranges: each translation axis runs from -10 to 10 and scale from 1
// to 3. The constant rotation has length 2 on purpose, so that a reader which doesn't normalise it
// gives itself away.
Value track(std::int64_t offset, bool static_rotation, bool static_translation, bool static_scale)
{
    auto range = obj({{"m_flRangeStart", real(-10)}, {"m_flRangeLength", real(20)}});
    return obj({{"m_nTrackReadOffset", num(offset)},
                {"m_bIsRotationStatic", Value(static_rotation)},
                {"m_constantRotation", arr({num(0), num(0), num(0), num(2)})},
                {"m_translationRangeX", range},
                {"m_translationRangeY", range},
                {"m_translationRangeZ", range},
                {"m_bIsTranslationStatic", Value(static_translation)},
                {"m_scaleRange", obj({{"m_flRangeStart", real(1)}, {"m_flRangeLength", real(2)}})},
                {"m_bIsScaleStatic", Value(static_scale)}});
}

// Pose data as a blob holds it, two bytes a word; the tracks' read offsets count words, not bytes.
std::vector<std::uint8_t> words(std::initializer_list<std::uint16_t> list)
{
    std::vector<std::uint8_t> out;
    for (auto w : list)
        cs2_files::put_u16(out, w);
    return out;
}

TEST(Clip, ReadsTracksAndRefusesShortData)
{
    // Track 0: rotation, translation and scale from the words; track 1: everything static.
    auto data = obj({{"m_nNumFrames", num(1)},
                     {"m_compressedPoseData", blob(words({0x7FFF, 0x7FFF, 0x7FFF, 0, 65535, 32768, 65535, 9}))},
                     {"m_trackCompressionSettings", arr({track(0, false, false, false), track(0, true, true, true)})},
                     {"m_flDuration", real(-1)}});
    // Track 0 takes seven words: three for rotation, three for translation, one for scale. The
    // last word, 9, belongs to no track and must not disturb the read.
    auto clip = assets::anim::read_clip("c", data);
    ASSERT_TRUE(clip) << clip.error().to_string();
    ASSERT_EQ(clip->frames.size(), 1u);
    const auto& t = clip->frames[0][0];
    // Over the range -10 to 10, word 0 gives the start and 65535 the end, while 32768 lands just
    // above the middle, at about 0.00015.
    EXPECT_EQ(t.translation[0], -10);
    EXPECT_EQ(t.translation[1], 10);
    EXPECT_NEAR(t.translation[2], 10.0f * 32768 / 65535 * 2 - 10, 1e-4);
    // The full word 65535 gives the range's start plus its length, 1 + 2.
    EXPECT_EQ(t.scale, 3);
    // A static track reads no words: its rotation is the constant one, normalised from length 2,
    // and its translation the start of each range.
    EXPECT_EQ(clip->frames[0][1].rotation, (Quaternion{0, 0, 0, 1}));
    EXPECT_EQ(clip->frames[0][1].translation, (std::array<float, 3>{-10, -10, -10}));
    // The negative duration in the data is read as 0.
    EXPECT_EQ(clip->duration, 0);
    // The data has no root motion, which gives a single default transform rather than an empty
    // list.
    EXPECT_EQ(clip->root_motion, std::vector<BoneTransform>(1));
    EXPECT_EQ(clip->name, "c");

    struct Case {
        const char* name;
        Value data;
        std::string error;
    };
    // A rotation at word 2 needs words 2 to 4, but the first blob ends at word 3. In the second,
    // the rotation uses up all three words and leaves none for the scale. The offset of -2 must be
    // refused and not wrap round into the data. The last clip is static and reads no words, so
    // only the limit on poses can stop its 2^40 frames.
    const Case refused[] = {
        {"RotationAtTheLastTwoWords",
         obj({{"m_compressedPoseData", blob(words({1, 2, 3, 4}))}, {"m_trackCompressionSettings", arr({track(2, false, true, true)})}}),
         "clip pose data too short"},
        {"ScalePastTheEnd",
         obj({{"m_compressedPoseData", blob(words({1, 2, 3}))}, {"m_trackCompressionSettings", arr({track(0, false, true, false)})}}),
         "clip pose data too short"},
        {"OffsetOverflows",
         obj({{"m_compressedPoseData", blob(words({1, 2, 3}))}, {"m_compressedPoseOffsets", arr({num(-2)})},
              {"m_trackCompressionSettings", arr({track(0, false, true, true)})}}),
         "clip pose data too short"},
        {"HugeFrameCountOfStaticTracks",
         obj({{"m_nNumFrames", num(1ll << 40)}, {"m_trackCompressionSettings", arr({track(0, true, true, true)})}}),
         "clip of 1099511627776 frames x 1 tracks is over the limit of 16777216 poses"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        auto read = assets::anim::read_clip("x", c.data);
        ASSERT_FALSE(read);
        EXPECT_EQ(read.error().to_string(), c.error);
    }
}

// Each frame is a list of its own, 24 bytes however few tracks it has, and its transforms a block of the heap beside
// it: what a clip's frames take in memory meets max_clip_bytes before they are made, so a frame count that the pose
// limit lets through costs no more memory than that limit stands for.
TEST(Clip, FramesMeetTheirMemoryLimitBeforeTheyAreMade)
{
    WEIGHS_MEMORY();
    const auto frames = static_cast<std::int64_t>(assets::anim::max_clip_transforms);
    struct Case {
        const char* name;
        std::int64_t frames;
        int tracks;
        std::string error; // empty: read
    };
    // The first two cases multiply to exactly the pose limit, which lets them through, so their
    // refusal must come from the limit on bytes. The last two show that the same number of frames
    // without tracks, or a quarter of it with one track, still fits.
    const Case cases[] = {
        {"OneStaticTrack", frames, 1,
         fmt::format("clip of {} frames x 1 tracks takes more than {} bytes in memory", frames,
                     assets::anim::max_clip_bytes)},
        {"FourStaticTracks", frames / 4, 4,
         fmt::format("clip of {} frames x 4 tracks takes more than {} bytes in memory", frames / 4,
                     assets::anim::max_clip_bytes)},
        {"NoTracks", frames, 0, ""},
        {"AQuarterOfTheFramesOfOneTrack", frames / 4, 1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        assets::kv3::Array tracks;
        for (int t = 0; t < c.tracks; ++t)
            tracks.push_back(track(0, true, true, true));
        // Built before the peak is reset, so that the tree's own memory isn't counted as taken by
        // the read.
        const Value data = obj({{"m_nNumFrames", num(c.frames)}, {"m_trackCompressionSettings", Value(std::move(tracks))}});
        test_support::reset_peak();
        const long before = test_support::peak_kib();
        {
            auto clip = assets::anim::read_clip("c", data);
            if (c.error.empty()) {
                ASSERT_TRUE(clip) << clip.error().to_string();
                EXPECT_EQ(clip->frames.size(), static_cast<std::size_t>(c.frames));
                // With static tracks each frame holds the constants: the rotation normalised,
                // translation at -10 and scale at 1.
                EXPECT_EQ(clip->frames.back(), std::vector<BoneTransform>(static_cast<std::size_t>(c.tracks),
                                                                          BoneTransform{{0, 0, 0, 1}, {-10, -10, -10}, 1}));
            } else {
                // A clip that is read against expectation shows up as "<read>", so error() isn't
                // called on a success.
                EXPECT_EQ(clip ? std::string("<read>") : clip.error().to_string(), c.error);
            }
        }
        const long taken = test_support::peak_kib() - before;
        // The limit, and room for the sanitizers' share of each of the heap's blocks and their shadow.
        EXPECT_LT(taken, static_cast<long>(assets::anim::max_clip_bytes / 1024 + 256 * 1024)) << "KiB of peak memory taken";
        if (!c.error.empty()) {
            // A refused clip may take 16 MiB at most, far less than its frames would, which shows
            // that the refusal came before they were allocated.
            EXPECT_LT(taken, 16 * 1024) << "KiB of peak memory taken for a refused clip";
        }
    }
}

// A track's settings come out of the tree larger than they are in it, so a list of plain values stood for more than
// the frames' limit: everything one read makes meets one budget before it is made (8 Mi tracks of one frame took
// 906 MB beside their tree of 256 MiB).
TEST(Clip, WhatAReadMakesMeetsItsCeiling)
{
    WEIGHS_MEMORY();
    // 8388608 tracks of one frame are half of the 16777216 poses a clip may have, so the pose
    // limit can't be what refuses this clip.
    constexpr std::size_t tracks = std::size_t{8} << 20;
    // The entries are plain booleans, not settings objects, yet each still counts as a track.
    const Value data = obj({{"m_nNumFrames", num(1)},
                            {"m_trackCompressionSettings", Value(assets::kv3::Array(tracks, Value(true)))}});
    // Starts after the tree is made, so only what the read itself takes is measured.
    test_support::HeapTaken heap;
    {
        auto clip = assets::anim::read_clip("c", data);
        // An EXPECT with an if, not an ASSERT, so that the heap is still checked below when the
        // clip is read after all.
        EXPECT_FALSE(clip);
        if (!clip) {
            EXPECT_EQ(clip.error().to_string(),
                      fmt::format("the clip's frames and tracks take more than {} bytes in memory",
                                  assets::anim::read_clip_heap_ceiling));
        }
    }
    EXPECT_LT(heap.bytes(), assets::anim::read_clip_heap_ceiling) << "bytes of heap at the peak beside the tree";
}

TEST(Clip, Samples)
{
    assets::anim::Clip clip;
    clip.duration = 1;
    // Eleven frames over one second lie 0.1 s apart, and frame f has f as its x, so a sampled x
    // tells the frame position directly.
    for (int f = 0; f < 11; ++f)
        clip.frames.push_back({BoneTransform{{0, 0, 0, 1}, {static_cast<float>(f), 0, 0}, 1.0f + f}});
    std::vector<BoneTransform> pose;
    // 0.55 s is at position 0.55 * 10 = 5.5, halfway between frames 5 and 6.
    assets::anim::sample_clip(clip, 0.55f, pose);
    ASSERT_EQ(pose.size(), 1u);
    EXPECT_NEAR(pose[0].translation[0], 5.5f, 1e-4);
    // Times outside the clip hold its first or last frame; they neither wrap round nor
    // extrapolate.
    assets::anim::sample_clip(clip, -1, pose);
    EXPECT_EQ(pose[0].translation[0], 0);
    assets::anim::sample_clip(clip, 5, pose);
    EXPECT_EQ(pose[0].translation[0], 10);

    // Opposite signs of one rotation blend to that rotation.
    assets::anim::Clip two{"t", "", {{BoneTransform{{0, 0, 0, 1}}}, {BoneTransform{{0, 0, 0, -1}}}}, {BoneTransform{}}, 1, false};
    // Added as they stand, the two quaternions would cancel to zero halfway, so one has to change
    // sign before the blend.
    assets::anim::sample_clip(two, 0.5f, pose);
    EXPECT_EQ(pose[0].rotation, (Quaternion{0, 0, 0, 1}));
    // A single frame has no second one to blend with, and the sample must still have its one bone.
    two.frames.resize(1);
    assets::anim::sample_clip(two, 0.7f, pose);
    EXPECT_EQ(pose.size(), 1u);
}

TEST(Clip, ListsItsEventsInOrder)
{
    // The second event lacks a start time and the last entry isn't an object, so both are left
    // out. The third has no class and an integer start, and is still listed.
    const Value data = obj({{"m_events",
                             arr({obj({{"_class", text("CNmIDEvent")},
                                       {"m_flStartTimeSeconds", real(0.25)},
                                       {"m_ID", text("Grenade.PullPin")}}),
                                  obj({{"_class", text("CNmIDEvent")}, {"m_ID", text("no start")}}),
                                  obj({{"m_flStartTimeSeconds", num(1)},
                                       {"m_ID", text("a")},
                                       {"m_secondaryID", text("Grenade.Throw")}}),
                                  text("not an event")})}});
    EXPECT_EQ(assets::anim::clip_events(data),
              (std::vector<assets::anim::ClipEvent>{{"Grenade.PullPin", "", 0.25f}, {"a", "Grenade.Throw", 1.0f}}));
    // An event list of the wrong kind and a missing one both read as no events, not as an error.
    EXPECT_TRUE(assets::anim::clip_events(obj({{"m_events", text("x")}})).empty());
    EXPECT_TRUE(assets::anim::clip_events(obj({})).empty());
}

TEST(Skeleton, RefusesListsThatDisagree)
{
    // One complete reference pose, used twice below, so that the number of poses is what disagrees
    // with the three bones.
    auto eight = arr({num(0), num(0), num(0), num(1), num(0), num(0), num(0), num(1)});
    struct Case {
        const char* name;
        Value data;
    };
    // An empty skeleton is refused with the same message, although its lists are all equally long.
    const Case cases[] = {
        {"TwoPosesThreeBones", obj({{"m_boneIDs", arr({text("a"), text("b"), text("c")})},
                                    {"m_parentIndices", arr({num(-1), num(0), num(1)})},
                                    {"m_parentSpaceReferencePose", arr({eight, eight})}})},
        {"NoBones", obj({})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto resource = *assets::resource::parse_resource(cs2_files::data_resource(c.data));
        auto skeleton = assets::anim::read_skeleton(resource);
        ASSERT_FALSE(skeleton);
        EXPECT_EQ(skeleton.error().to_string(), "skeleton bone lists disagree");
    }
    // A resource without blocks still parses; the failure comes from looking up the DATA block,
    // with the skeleton reader's context in front.
    auto no_data = *assets::resource::parse_resource(cs2_files::build_resource({}, 1));
    EXPECT_EQ(assets::anim::read_skeleton(no_data).error().to_string(), "skeleton DATA: no DATA block");
}

TEST(Character, TheSyntheticAgentWithItsClip)
{
    LooseFiles files;
    // Written to a temporary directory, so that the loads below go through the same file lookup by
    // name as for real files.
    cs2_files::write_loose_files(cs2_files::synthetic_map_files({}), files.temp.path());

    auto character = assets::anim::load_character_model(files.files, Names::character_model);
    ASSERT_TRUE(character) << character.error().to_string();
    EXPECT_EQ(character->skeleton.names, (std::vector<std::string>{"pelvis", "spine_0", "arm_upper_R"}));
    ASSERT_EQ(character->draws.size(), 3u);
    ASSERT_EQ(character->materials.size(), 1u);
    EXPECT_EQ(character->materials[0].name, Names::agent_material);
    // The mesh numbers its bones backwards; the remap table turns box k's bone back into k.
    for (std::uint32_t k = 0; k < 3; ++k) {
        EXPECT_EQ(character->draws[k].second, 0u);
        EXPECT_EQ(character->draws[k].first.blend_indices[0][0], k);
    }
    ASSERT_TRUE(character->animation_skeleton);
    EXPECT_EQ(*character->animation_skeleton, Names::skeleton);

    auto skeleton = assets::anim::load_skeleton(files.files, *character->animation_skeleton);
    ASSERT_TRUE(skeleton) << skeleton.error().to_string();
    EXPECT_EQ(skeleton->id, "agent");
    auto binding = assets::anim::bind_skeleton(character->skeleton, *skeleton);
    // The model's bones 0, 1 and 2 are bones 1, 2 and 3 of the animation skeleton, whose bone 0
    // has no counterpart in the model. That is why the clip's frames have four transforms for a
    // model of three bones.
    EXPECT_EQ(binding.bone_map, (std::vector<std::optional<std::size_t>>{1, 2, 3}));

    auto clip = assets::anim::load_clip(files.files, Names::clip);
    ASSERT_TRUE(clip) << clip.error().to_string();
    EXPECT_EQ(clip->skeleton, Names::skeleton);
    ASSERT_EQ(clip->frames.size(), 11u);
    ASSERT_EQ(clip->frames[0].size(), 4u);
    EXPECT_EQ(clip->root_motion.size(), 2u);
    // Halfway the arm has turned 45 degrees about Z and sits 32 units above the spine.
    std::vector<BoneTransform> pose;
    // Index 3 is arm_upper_R, bone 2 of the model by the map above. A quaternion holds half the
    // angle, so 45 degrees appear as the sine and cosine of pi / 8.
    assets::anim::sample_clip(*clip, 0.5f, pose);
    expect_near(pose[3].rotation, {0, 0, std::sin(3.14159265f / 8), std::cos(3.14159265f / 8)}, 2e-4f);
    EXPECT_NEAR(pose[3].translation[2], 32, 2e-3);

    // A missing file must come back as an error that names it.
    EXPECT_EQ(assets::anim::load_character_model(files.files, "models/none.vmdl").error().to_string(),
              "models/none.vmdl isn't in the game files");
    EXPECT_EQ(assets::anim::load_clip(files.files, "animation/none.vnmclip").error().to_string(),
              "animation/none.vnmclip isn't in the game files");
}

} // namespace
