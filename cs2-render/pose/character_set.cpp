/*
 * Turns each frame's list of bots into skinning matrices and draw batches, held weapons included.
 * A bot's motion picks weighted clips, ClipLibrary samples and blends them onto the model's rig,
 * the spine is bent to the pitch, and the result is placed in the world. CharacterSet lays out one
 * run of matrices per character, then appends the weapons' matrices, with batches in the same
 * order. Bots whose pose is bit for bit that of the last frame have their matrices copied.
 * Changing the registered models drops those kept poses, since they may rest on a replaced rig.
 */
#include "cs2-render/pose/character_set.h"

#include "cs2-render/pose/weapons.h"

#include "cs2-assets/anim/pose.h"
#include "sim/timeline/list_rules.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <cmath>

namespace render::pose {

namespace {

using Quat = std::array<float, 4>; // x, y, z, w

// The product a * b turns by b first and then by a.
Quat mul(const Quat& a, const Quat& b)
{
    return {a[3] * b[0] + a[0] * b[3] + a[1] * b[2] - a[2] * b[1],
            a[3] * b[1] - a[0] * b[2] + a[1] * b[3] + a[2] * b[0],
            a[3] * b[2] + a[0] * b[1] - a[1] * b[0] + a[2] * b[3],
            a[3] * b[3] - a[0] * b[0] - a[1] * b[1] - a[2] * b[2]};
}

// The inverse turn, provided the quaternion has unit length.
Quat conjugate(const Quat& q) { return {-q[0], -q[1], -q[2], q[3]}; }

Quat normalise(Quat q)
{
    const float l = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
    // A zero quaternion is returned as it is rather than divided into NaNs.
    if (l > 0)
        for (float& c : q)
            c /= l;
    return q;
}

Mat4 to_mat4(const assets::anim::Matrix4& m)
{
    Mat4 out;
    std::copy(m.begin(), m.end(), out.m.begin());
    return out;
}

// Blends b into a with weight t over the shorter arc.
void blend_into(Transform& a, const Transform& b, float t)
{
    // q and -q are the same rotation. A negative dot product means the two lie on opposite sides,
    // so b's copy is negated to keep the mix from going the long way round.
    Quat rb = b.rotation;
    if (a.rotation[0] * rb[0] + a.rotation[1] * rb[1] + a.rotation[2] * rb[2] + a.rotation[3] * rb[3] < 0)
        for (float& c : rb)
            c = -c;
    Quat r;
    for (int k = 0; k < 4; ++k)
        r[k] = (1 - t) * a.rotation[k] + t * rb[k];
    // A straight mix of two unit quaternions is shorter than one, so it is brought back to unit
    // length.
    a.rotation = normalise(r);
    for (int k = 0; k < 3; ++k)
        a.translation[k] = (1 - t) * a.translation[k] + t * b.translation[k];
    a.scale = (1 - t) * a.scale + t * b.scale;
}

// Steps of 45 degrees, turning left from straight ahead. animation_layers uses the angle divided
// by 45 as the index, so the order is fixed.
constexpr const char* direction_names[8] = {"n", "nw", "w", "sw", "s", "se", "e", "ne"};

float clip_duration(ClipLibrary& library, std::string_view path)
{
    const auto* clip = library.clip(path);
    // Callers divide by this and take remainders with it, so a missing or zero-length clip counts
    // as 0.01 seconds.
    return std::max(clip ? clip->duration : 0.0f, 0.01f);
}

bool is_identity(const Mat4& m) { return m.m == Mat4::identity().m; }

// How many skinning matrices each bot of the character has: one a model bone the blend fills and the rig binds.
std::size_t skinned_bones(const CharacterEntry& entry)
{
    const Rig& rig = entry.rig;
    // The shortest of the three lists decides: blend_layers stops at the first two, skin_matrices
    // at the inverse binds.
    return std::min({rig.bone_map.size(), rig.rest_pose.size(), rig.inverse_binds.size()});
}

// Marks a bot whose model is not a registered character.
constexpr std::size_t no_run = static_cast<std::size_t>(-1);

// Compares bytes, so equal NaNs match and 0 differs from -0, the reverse of ==.
template <typename T> bool same_bits(const T& a, const T& b) { return std::memcmp(&a, &b, sizeof(T)) == 0; }
bool same_bits(const Vec3& a, const Vec3& b) { return same_bits(a.x, b.x) && same_bits(a.y, b.y) && same_bits(a.z, b.z); }

// Bit for bit, so that a bot taken over gives the very matrices posing it again would (-0 and 0 turn apart).
bool same_pose(const BotPose& a, const BotPose& b)
{
    // The clock first: while the playhead moves every bot differs there.
    return same_bits(a.time, b.time) && a.model == b.model && a.weapon == b.weapon && same_bits(a.position, b.position) &&
           same_bits(a.yaw, b.yaw) && same_bits(a.pitch, b.pitch) && same_bits(a.crouch, b.crouch) &&
           same_bits(a.velocity, b.velocity) && same_bits(a.distance, b.distance) &&
           std::memcmp(a.extra.m.data(), b.extra.m.data(), sizeof a.extra.m) == 0;
}

// Weapon, velocity, distance and extra are left out, so poses differing there alone collide and
// same_pose must settle it. Whatever is mixed in must be a field that same_pose compares by bits,
// or equal poses could hash apart.
std::uint64_t pose_hash(const BotPose& pose)
{
    std::uint64_t h = std::hash<std::string>{}(pose.model);
    const auto mix = [&](std::uint64_t v) { h = (h ^ v) * 0x100000001b3ull + 0x9e3779b97f4a7c15ull; };
    mix(std::bit_cast<std::uint64_t>(pose.time));
    for (const float f : {pose.position.x, pose.position.y, pose.position.z, pose.yaw, pose.pitch, pose.crouch})
        mix(std::bit_cast<std::uint32_t>(f));
    return h;
}

} // namespace

ClipLibrary::ClipLibrary(assets::anim::Skeleton skeleton, std::vector<std::string> known_clips,
                         std::shared_ptr<const assets::GameFiles> files)
    : skeleton_(std::move(skeleton)), known_(std::move(known_clips)), files_(std::move(files))
{
    // The list comes from the packages' listing, whose names carry the compiled suffix; clips are asked for by
    // their own names.
    for (auto& path : known_)
        if (path.ends_with(".vnmclip_c"))
            path.resize(path.size() - 2);
    // known searches by halves, which needs the sorted order.
    std::sort(known_.begin(), known_.end());
}

const assets::anim::Clip* ClipLibrary::clip(std::string_view path)
{
    if (auto found = cache_.find(path); found != cache_.end())
        return found->second ? &*found->second : nullptr;
    // Without game files each clip is a miss, remembered without a warning.
    if (!files_) {
        cache_.emplace(path, std::nullopt);
        return nullptr;
    }
    auto read = assets::anim::load_clip(*files_, path);
    if (!read) {
        spdlog::warn("clip {}: {}", path, read.error().to_string());
        // The failure is remembered too, so a bad clip is read and warned about once, not each
        // frame.
        cache_.emplace(path, std::nullopt);
        return nullptr;
    }
    return &*cache_.emplace(path, std::move(*read)).first->second;
}

// Expects the name without the compiled suffix, as the constructor stored it.
bool ClipLibrary::known(std::string_view path) const
{
    return std::binary_search(known_.begin(), known_.end(), path,
                              [](std::string_view a, std::string_view b) { return a < b; });
}

void ClipLibrary::sample_layer(const AnimLayer& layer, std::vector<Transform>& out)
{
    const assets::anim::Clip* c = clip(layer.clip);
    const std::size_t bones = skeleton_.bone_names.size();
    const std::size_t tracks = c && !c->frames.empty() ? c->frames.front().size() : 0;
    // A clip that is missing, additive or made for another number of bones can't stand as a full
    // pose, so the reference pose takes its place and keeps the layer's weight.
    if (!c || c->additive || tracks != bones) {
        out = skeleton_.reference_pose;
        return;
    }
    float t = 0;
    if (c->duration > 0) {
        // Wraps the time into the clip. fmod keeps the sign, so -0.25 in a clip of one second
        // gives -0.25 and then 0.75.
        t = std::fmod(layer.time, c->duration);
        if (t < 0)
            t += c->duration;
    }
    assets::anim::sample_clip(*c, t, out);
}

// Folds the layers into a running average in accumulator_, then carries the skeleton's pose over
// to the model's bones.
void ClipLibrary::blend_layers(std::span<const AnimLayer> layers, const Rig& rig, std::vector<Transform>& out)
{
    float sum = 0;
    bool any = false;
    for (const auto& layer : layers) {
        if (layer.weight <= 1e-4f)
            continue;
        sum += layer.weight;
        if (!any) {
            sample_layer(layer, accumulator_);
            any = true;
            continue;
        }
        sample_layer(layer, scratch_);
        // The share of the new layer in all weight so far. Weights 0.5, 0.3 and 0.2 give t = 0.3 /
        // 0.8 = 0.375 and then 0.2 / 1.0 = 0.2, which leaves translations mixed at 0.5, 0.3 and
        // 0.2. The weights need not add up to 1.
        const float t = layer.weight / sum;
        const std::size_t n = std::min(accumulator_.size(), scratch_.size());
        for (std::size_t i = 0; i < n; ++i)
            blend_into(accumulator_[i], scratch_[i], t);
    }
    if (!any)
        accumulator_ = skeleton_.reference_pose;
    const std::size_t count = std::min(rig.bone_map.size(), rig.rest_pose.size());
    out.clear();
    out.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const auto& mapped = rig.bone_map[i];
        // A model bone without a skeleton bone, or mapped past the pose's end, keeps its rest
        // pose.
        out.push_back(mapped && *mapped < accumulator_.size() ? accumulator_[*mapped] : rig.rest_pose[i]);
    }
}

// Builds the paths of a set on first use and returns the stored ones after that, so the strings
// are not put together for each bot and frame.
const ClipLibrary::SetClips& ClipLibrary::set_clips(std::string_view set)
{
    if (const auto found = sets_.find(set); found != sets_.end())
        return found->second;
    SetClips clips;
    clips.idle = clip_path(set, "idle");
    clips.idle_crouch = clip_path(set, "idle_crouch");
    const std::pair<std::string_view, std::array<std::string, 8>*> bases[] = {
        {"walk", &clips.walk}, {"run", &clips.run}, {"crouch", &clips.crouch}};
    for (const auto& [base, paths] : bases) {
        // Stands in for each direction the listing lacks. It is not looked up itself; if it is
        // missing too, sample_layer falls back to the reference pose.
        const std::string forward = clip_path(set, std::string(base) + "_n");
        for (std::size_t d = 0; d < 8; ++d) {
            std::string path = clip_path(set, std::string(base) + "_" + direction_names[d]);
            (*paths)[d] = known(path) ? std::move(path) : forward;
        }
    }
    return sets_.emplace(std::string(set), std::move(clips)).first->second;
}

// Set "rifle" and name "idle" give
// "animation/anims/world/rifle/_default_rifle/idle_rifle.vnmclip".
std::string clip_path(std::string_view set, std::string_view name)
{
    std::string out = "animation/anims/world/";
    out.append(set).append("/_default_").append(set).append("/").append(name).append("_").append(set).append(".vnmclip");
    return out;
}

std::string_view weapon_set(const std::optional<std::string>& weapon)
{
    // No weapon and an unknown weapon both animate as a rifle.
    const Weapon* w = weapon ? find_weapon(*weapon) : nullptr;
    return weapon_set_name(w ? w->weapon_class : WeaponClass::Rifle);
}

// Lists up to ten layers: for each stance an idle clip and the two movement clips nearest the
// direction. With crouch between 0 and 1 the weights add up to 1, apart from a stance dropped for
// weighing next to nothing.
void animation_layers(ClipLibrary& library, std::string_view set, const MotionState& motion,
                      std::vector<AnimLayer>& layers)
{
    layers.clear();
    const ClipLibrary::SetClips& clips = library.set_clips(set);
    const Vec3 v = motion.velocity;
    const float speed = length(v);
    // Idle fades out as the speed rises to 50: at 25 both idle and movement weigh one half.
    const float move = std::min(speed / 50.0f, 1.0f);
    const bool walking = speed < 150;
    // The direction of travel relative to where the bot faces, in degrees from 0 to 360. Facing 0
    // and moving along +y gives 90, so e = 2, the "w" clip.
    float a = std::fmod(std::atan2(v.y, v.x) * 57.29578f - motion.yaw, 360.0f);
    if (a < 0)
        a += 360;
    const float e = a / 45;
    // Adding 360 to a tiny negative angle can round to 360 itself, which makes e 8; the remainder
    // brings it back to index 0.
    const std::size_t i0 = (e > 0 ? static_cast<std::size_t>(std::floor(e)) : 0) % 8;
    const std::size_t i1 = (i0 + 1) % 8;
    const float f = e - std::trunc(e);
    // At 100 degrees e is about 2.22, so "w" weighs 0.78 and "sw" 0.22. Past 315 degrees the
    // second neighbour wraps round to "n".
    const std::pair<std::size_t, float> directions[2] = {{i0, 1 - f}, {i1, f}};
    const std::pair<bool, float> stances[2] = {{false, 1 - motion.crouch}, {true, motion.crouch}};
    for (const auto& [crouched, w] : stances) {
        if (w <= 0.001f)
            continue;
        const std::string_view idle = crouched ? clips.idle_crouch : clips.idle;
        const float d = clip_duration(library, idle);
        layers.push_back({idle, std::fmod(motion.time, d), (1 - move) * w});
        if (move <= 0)
            continue;
        const auto& paths = crouched ? clips.crouch : walking ? clips.walk : clips.run;
        // The ground speed at which each kind of clip is taken to play at its normal rate.
        const float nominal = crouched ? 73.0f : walking ? 112.0f : 215.0f;
        for (const auto& [index, dw] : directions) {
            const std::string_view path = paths[index];
            const float cd = clip_duration(library, path);
            // Movement clips advance by distance covered, not by the clock, so the steps keep to
            // the ground at other speeds. A walk clip of one second covers 112 units: after 280
            // units r is 2.5, and the clip stands at 0.5 seconds.
            const float r = motion.distance / (cd * nominal);
            layers.push_back({path, cd * (r - std::trunc(r)), w * move * dw});
        }
    }
}

CharacterEntry character_entry(const Rig& rig, const assets::anim::Skeleton& skeleton)
{
    CharacterEntry entry;
    entry.rig = rig;
    // Each named bone goes to the first model bone that the first skeleton bone of that name drives.
    const sim::timeline::NamedWeight wpn[] = {{"wpn", 1.0f}};
    // Without such a bone wpn_bone stays empty, and skin_matrices gives the identity for it.
    if (const auto found = sim::timeline::weighted_bones(wpn, skeleton.bone_names, rig.bone_map); !found.empty())
        entry.wpn_bone = found.front().slot;
    // The shares of the pitch: the three spine bones add up to the whole of it, and the weapon
    // pivot takes all of it on its own.
    const sim::timeline::NamedWeight aim[] = {{"spine_1", 0.3f}, {"spine_2", 0.3f}, {"spine_3", 0.4f}, {"wpnPivot", 1.0f}};
    for (const sim::timeline::WeightedBone& bone : sim::timeline::weighted_bones(aim, skeleton.bone_names, rig.bone_map))
        entry.aim_bones.emplace_back(bone.slot, bone.weight);
    return entry;
}

// Bends local rotations in place. A pitch under 0.1 degrees changes nothing and leaves model
// unfilled, so callers must not read model afterwards; pose_bot has skin_matrices fill it again.
void aim_spine(const CharacterEntry& entry, std::vector<Transform>& pose, float pitch, std::vector<Transform>& model)
{
    if (std::fabs(pitch) < 0.1f || entry.aim_bones.empty())
        return;
    assets::anim::to_model_space(pose, entry.rig.parents, model);
    for (const auto& [k, g] : entry.aim_bones) {
        if (k >= pose.size())
            continue;
        // A quaternion holds half the angle, hence 360 and not 180: pitch 30 with a share of 0.3
        // turns by 9 degrees, a half of 4.5 degrees or 0.0785 radians.
        const float half = g * pitch * 3.14159265f / 360.0f;
        const Quat q{0, std::sin(half), 0, std::cos(half)};
        Quat p{0, 0, 0, 1};
        const std::int32_t parent = k < entry.rig.parents.size() ? entry.rig.parents[k] : -1;
        // A usable parent comes before its child in the list; otherwise the bone counts as a root
        // with no turn above it.
        if (parent >= 0 && static_cast<std::size_t>(parent) < k && static_cast<std::size_t>(parent) < model.size())
            p = model[static_cast<std::size_t>(parent)].rotation;
        // The turn is meant about the model's y axis, so it is brought into the parent's frame
        // before it reaches the local rotation. The parents' rotations date from before any
        // bending, which still works: all turns share one axis, so along a chain of bones they
        // simply add up.
        pose[k].rotation = normalise(mul(mul(mul(conjugate(p), q), p), pose[k].rotation));
    }
}

std::pair<std::vector<Mat4>, Mat4> skin_matrices(const CharacterEntry& entry, std::span<const Transform> pose)
{
    std::vector<Transform> model;
    std::vector<Mat4> skin;
    const Mat4 wpn = skin_matrices(entry, pose, model, skin);
    return {std::move(skin), wpn};
}

// Fills the caller's buffers so that they can be reused from bot to bot. Returns the weapon bone
// in model space, without an inverse bind, because a weapon hangs on the bone itself.
Mat4 skin_matrices(const CharacterEntry& entry, std::span<const Transform> pose, std::vector<Transform>& model,
                   std::vector<Mat4>& skin)
{
    assets::anim::to_model_space(pose, entry.rig.parents, model);
    skin.clear();
    const std::size_t n = std::min(model.size(), entry.rig.inverse_binds.size());
    skin.reserve(n);
    for (std::size_t i = 0; i < n; ++i)
        skin.push_back(to_mat4(assets::anim::to_matrix(model[i])) * to_mat4(entry.rig.inverse_binds[i]));
    Mat4 wpn = Mat4::identity();
    if (entry.wpn_bone && *entry.wpn_bone < model.size())
        wpn = to_mat4(assets::anim::to_matrix(model[*entry.wpn_bone]));
    return wpn;
}

void CharacterSet::register_model(const std::string& path, bool rigid, const Rig& rig,
                                  const assets::anim::Skeleton& skeleton)
{
    // The kept matrices may come from an earlier rig under this path.
    drop_kept();
    pending.erase(path);
    // A rigid model never animates, so its matrices are worked out once from the reference pose,
    // and pose_frame just multiplies them by the weapon's place.
    if (rigid) {
        std::vector<Transform> locals;
        for (std::size_t i = 0; i < rig.rest_pose.size(); ++i) {
            const auto& mapped = i < rig.bone_map.size() ? rig.bone_map[i] : std::nullopt;
            locals.push_back(mapped && *mapped < skeleton.reference_pose.size() ? skeleton.reference_pose[*mapped]
                                                                                : rig.rest_pose[i]);
        }
        CharacterEntry entry;
        entry.rig = rig;
        rigid_[path] = skin_matrices(entry, locals).first;
        return;
    }
    // The first skinned model creates the library with its skeleton; later ones use the same
    // library.
    if (!library_)
        library_ = std::make_unique<ClipLibrary>(skeleton, known_clips, files);
    characters_[path] = character_entry(rig, skeleton);
}

// After this the next frame finds nothing to take over and poses each bot afresh.
void CharacterSet::drop_kept()
{
    kept_bots_.clear();
    kept_.clear();
    kept_by_pose_.clear();
    kept_hashed_ = false;
}

// Finds last frame's matrices for an unchanged bot, or null. pose_frame must have set bots_count_
// for the new frame and must not yet have swapped kept_; the pointer holds until that swap.
const CharacterSet::Kept* CharacterSet::kept_for(std::size_t b, const BotPose& bot)
{
    if (b < kept_bots_.size() && kept_[b].placed && same_pose(kept_bots_[b], bot))
        return &kept_[b];
    // A bot that is not where it was, one before it having left or come: found by its pose. While the count stays,
    // a bot that differs where it stood has changed (every bot, when the clock moves), and is not looked for.
    if (bots_count_ == kept_bots_.size())
        return nullptr;
    // Built at the first bot that needs it and used for the rest of the frame. When the second of
    // three bots leaves, the third now stands at index 1, fails the check there and is found
    // through this table.
    if (!kept_hashed_) {
        for (std::size_t k = 0; k < kept_bots_.size(); ++k)
            if (kept_[k].placed)
                kept_by_pose_.emplace(pose_hash(kept_bots_[k]), k);
        kept_hashed_ = true;
    }
    const auto [from, to] = kept_by_pose_.equal_range(pose_hash(bot));
    // Different poses may share a hash, so each candidate is compared in full. Among equal poses
    // any will do, as their matrices are the same.
    for (auto it = from; it != to; ++it)
        if (same_pose(kept_bots_[it->second], bot))
            return &kept_[it->second];
    return nullptr;
}

void CharacterSet::forget(const std::string& path)
{
    drop_kept();
    characters_.erase(path);
    rigid_.erase(path);
    pending.erase(path);
}

// Writes exactly `bones` matrices to out, which must have room for them, and returns the weapon
// bone in the world. Needs library_ to exist; the layers_, pose_, model_ and skin_ buffers are
// shared, so bots are posed one at a time.
Mat4 CharacterSet::pose_bot(const BotPose& bot, const CharacterEntry& entry, std::size_t bones, Mat4* out)
{
    const MotionState motion{bot.velocity, bot.yaw, bot.crouch, bot.distance, static_cast<float>(bot.time)};
    animation_layers(*library_, weapon_set(bot.weapon), motion, layers_);
    library_->blend_layers(layers_, entry.rig, pose_);
    aim_spine(entry, pose_, bot.pitch, model_);
    const Mat4 wpn = skin_matrices(entry, pose_, model_, skin_);

    const float yaw = bot.yaw * 3.14159265f / 180.0f;
    Mat4 world = Mat4::identity();
    world.at(0, 0) = std::cos(yaw);
    world.at(0, 1) = -std::sin(yaw);
    world.at(1, 0) = std::sin(yaw);
    world.at(1, 1) = std::cos(yaw);
    if (!is_identity(bot.extra))
        world = bot.extra * world;
    Mat4 place = Mat4::identity();
    place.at(0, 3) = bot.position.x;
    place.at(1, 3) = bot.position.y;
    place.at(2, 3) = bot.position.z;
    world = place * world;

    // Every bot of a character has the same count, laid out before any is posed; a shorter pose leaves the rest at
    // rest.
    for (std::size_t k = 0; k < bones; ++k)
        out[k] = k < skin_.size() ? world * skin_[k] : world;
    return world * wpn;
}

// The returned spans view the set's own lists, which later calls rewrite, so they should be used
// before the next call. Bots with an unregistered model get no matrices, batch or weapon.
std::pair<std::span<const Mat4>, std::span<const PoseBatch>> CharacterSet::pose_frame(std::span<const BotPose> bots)
{
    std::size_t batches = 0;
    auto add_batch = [&](std::string_view model, std::uint32_t instances) {
        // The batches' strings are assigned over, not made anew, each frame.
        if (batches == batches_.size())
            batches_.emplace_back();
        batches_[batches].model.assign(model);
        batches_[batches].instances = instances;
        ++batches;
    };
    posed_ = 0;
    // No skinned character has been registered yet, so there is nothing to pose.
    if (!library_) {
        matrices_.clear();
        batches_.clear();
        drop_kept();
        return {matrices_, batches_};
    }
    // The last frame's list stays readable while this one is written.
    std::swap(previous_, matrices_);
    // Each character's run of matrices is laid out before any bot is posed, so that every bot's matrices are
    // written once, straight into the frame's list.
    runs_.clear();
    placed_.assign(bots.size(), {no_run, 0});
    for (std::size_t b = 0; b < bots.size(); ++b) {
        const auto found = characters_.find(bots[b].model);
        if (found == characters_.end())
            continue;
        // Runs follow the order in which characters first appear among the bots.
        auto run = std::find_if(runs_.begin(), runs_.end(), [&](const Run& r) { return r.entry == &found->second; });
        if (run == runs_.end()) {
            runs_.push_back({&found->first, &found->second, skinned_bones(found->second), 0, 0});
            run = runs_.end() - 1;
        }
        // The count before the increase is the bot's place in its run. Models X, Y, X give {0, 0},
        // {1, 0} and {0, 1}.
        placed_[b] = {static_cast<std::size_t>(run - runs_.begin()), run->instances++};
    }
    std::size_t characters = 0;
    for (Run& run : runs_) {
        // With two bots of 60 bones and one of 50, the offsets are 0 and 120 and the total is 170.
        run.offset = characters;
        characters += run.bones * run.instances;
    }
    // Sized before posing because out points into this list; the weapons, which may make it grow,
    // are appended after the last bot is written.
    matrices_.resize(characters);

    weapons_.clear();
    next_kept_.assign(bots.size(), Kept{});
    bots_count_ = bots.size();
    for (std::size_t b = 0; b < bots.size(); ++b) {
        if (placed_[b].run == no_run)
            continue;
        const BotPose& bot = bots[b];
        const Run& run = runs_[placed_[b].run];
        const CharacterEntry& entry = *run.entry;
        const std::size_t offset = run.offset + run.bones * placed_[b].instance;
        Mat4* out = matrices_.data() + offset;
        Mat4 wpn_world;
        // The bone count is checked as well, since it is the length of the copy. The kept offset
        // refers to last frame's list, now in previous_.
        if (const Kept* was = kept_for(b, bot); was && was->bones == run.bones) {
            std::copy_n(previous_.begin() + static_cast<std::ptrdiff_t>(was->offset), run.bones, out);
            wpn_world = was->wpn_world;
        } else {
            wpn_world = pose_bot(bot, entry, run.bones, out);
            ++posed_;
        }
        // Taken-over bots are recorded with their new offset, so the next frame can copy them
        // again from this one.
        next_kept_[b] = {true, offset, run.bones, wpn_world};
        if (bot.weapon)
            if (const auto weapon = weapon_model(*bot.weapon, bot.model))
                weapons_.push_back({*weapon, b, wpn_world});
    }
    // Not before the loop has ended: kept_for reads last frame's records and poses throughout it.
    std::swap(kept_, next_kept_);
    kept_bots_.assign(bots.begin(), bots.end());
    kept_by_pose_.clear();
    kept_hashed_ = false;
    for (const Run& run : runs_)
        add_batch(*run.model, run.instances);
    // By model, each model's weapons in the order of their bots.
    std::sort(weapons_.begin(), weapons_.end(), [](const HeldWeapon& a, const HeldWeapon& b) {
        // The bot's index breaks ties, since std::sort does not keep equal elements in order.
        return a.model != b.model ? a.model < b.model : a.bot < b.bot;
    });
    for (std::size_t i = 0; i < weapons_.size();) {
        std::size_t j = i;
        while (j < weapons_.size() && weapons_[j].model == weapons_[i].model)
            ++j;
        // A weapon whose model is not registered as rigid adds neither matrices nor a batch, which
        // keeps the two lists in step.
        if (const auto model = rigid_.find(weapons_[i].model); model != rigid_.end()) {
            // All matrices of one weapon lie together, then those of the next, the same layout as
            // a character's run.
            for (std::size_t k = i; k < j; ++k)
                for (const Mat4& m : model->second)
                    matrices_.push_back(weapons_[k].world * m);
            add_batch(weapons_[i].model, static_cast<std::uint32_t>(j - i));
        }
        i = j;
    }
    // Drops batches left over from a frame that had more.
    batches_.resize(batches);
    return {matrices_, batches_};
}

} // namespace render::pose
