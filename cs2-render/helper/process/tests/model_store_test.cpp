// The scene's figure models: what the actors ask to load, what they use, and the batches of one picture.
#include "cs2-render/helper/process/scene/model_store.h"

#include "cs2-render/pose/tests/bound_rig.h"

#include <gtest/gtest.h>

namespace {

using namespace render::scene;

constexpr const char* ak47 = "weapons/models/ak47/weapon_rif_ak47.vmdl";
constexpr const char* usp = "weapons/models/usp_silencer/weapon_pist_usp_silencer.vmdl";
constexpr const char* ct_agent = "agents/models/ctm_sas/ctm_sas.vmdl";
constexpr const char* t_agent = "agents/models/tm_phoenix/tm_phoenix.vmdl";

// Three bones up from the feet, the last one the weapon's.
assets::anim::Skeleton small_skeleton()
{
    assets::anim::Skeleton s;
    s.bone_names = {"pelvis", "spine_1", "wpn"};
    s.parents = {-1, 0, 1};
    for (int i = 0; i < 3; ++i)
        s.reference_pose.push_back({{0, 0, 0, 1}, {0, 0, i == 0 ? 0.0f : 10.0f}, 1});
    return s;
}


SceneActor actor(const char* agent, std::optional<std::string> weapon, float x = 0)
{
    SceneActor a;
    a.agent = agent;
    a.weapon = std::move(weapon);
    a.position = {x, 0, 0};
    return a;
}

class ModelStoreTest : public ::testing::Test {
protected:
    void insert(const char* path, ModelKind kind) { store_.insert_loaded(path, kind, rig_, skeleton_); }
    assets::anim::Skeleton skeleton_ = small_skeleton();
    render::pose::Rig rig_ = render::pose::testing::bound_rig(skeleton_);
    ModelStore store_{nullptr, {}};
};

TEST_F(ModelStoreTest, AsksForEachMissingModelOnceAgentsFirst)
{
    const std::vector<SceneActor> actors = {
        actor(t_agent, "weapon_knife"), actor(ct_agent, "weapon_knife"), actor(t_agent, "weapon_ak47"),
        actor(ct_agent, "weapon_bayonet"), // no world model in the gun table: drawn unarmed
    };
    EXPECT_EQ(models_to_load(store_, actors),
              (std::vector<LoadRequest>{
                  {t_agent, ModelKind::Character},
                  {ct_agent, ModelKind::Character},
                  {"weapons/models/knife/knife_default_t/weapon_knife_default_t.vmdl", ModelKind::Weapon},
                  {"weapons/models/knife/knife_default_ct/weapon_knife_default_ct.vmdl", ModelKind::Weapon},
                  {ak47, ModelKind::Weapon},
              }));
    EXPECT_EQ(models_in_use(actors),
              (std::vector<std::string>{t_agent, "weapons/models/knife/knife_default_t/weapon_knife_default_t.vmdl",
                                        ct_agent,
                                        "weapons/models/knife/knife_default_ct/weapon_knife_default_ct.vmdl", ak47}));

    // What is held is not asked for again; a failed model neither, until the failures are forgotten.
    insert(t_agent, ModelKind::Character);
    store_.mark_failed(ak47);
    EXPECT_EQ(models_to_load(store_, std::vector<SceneActor>{actor(t_agent, "weapon_ak47")}),
              std::vector<LoadRequest>{});
    store_.clear_failed();
    EXPECT_EQ(models_to_load(store_, std::vector<SceneActor>{actor(t_agent, "weapon_ak47")}),
              (std::vector<LoadRequest>{{ak47, ModelKind::Weapon}}));
    store_.forget(t_agent);
    EXPECT_EQ(models_to_load(store_, std::vector<SceneActor>{actor(t_agent, std::nullopt)}),
              (std::vector<LoadRequest>{{t_agent, ModelKind::Character}}));
}

TEST_F(ModelStoreTest, ThePathsKindDecidesWhetherItIsHeld)
{
    // One path wanted as an agent by one actor and as a held model by another: listed once, as what came first.
    const std::vector<SceneActor> both = {actor(t_agent, "weapon_ak47"), actor(ak47, std::nullopt)};
    EXPECT_EQ(models_to_load(store_, both), (std::vector<LoadRequest>{{t_agent, ModelKind::Character},
                                                                     {ak47, ModelKind::Character}}));
    // Held as a character, a path is still asked for as a weapon.
    insert(ak47, ModelKind::Character);
    EXPECT_EQ(models_to_load(store_, std::vector<SceneActor>{actor(t_agent, "weapon_ak47")}),
              (std::vector<LoadRequest>{{t_agent, ModelKind::Character}, {ak47, ModelKind::Weapon}}));
    insert(ak47, ModelKind::Weapon);
    EXPECT_TRUE(store_.holds(ak47, ModelKind::Weapon));
    store_.mark_failed(ak47);
    insert(ak47, ModelKind::Weapon);
    EXPECT_FALSE(store_.has_failed(ak47)) << "a load that succeeds ends the failure";
}

// The failures remembered are bounded: one past the most empties the set, so that each is tried once more.
TEST_F(ModelStoreTest, TheFailuresRememberedAreBounded)
{
    for (std::size_t i = 0; i < most_failed_models; ++i)
        store_.mark_failed("agents/models/m" + std::to_string(i) + ".vmdl");
    store_.mark_failed("agents/models/m0.vmdl");
    EXPECT_TRUE(store_.has_failed("agents/models/m255.vmdl")) << "a failure said again is no new one";
    store_.mark_failed(ak47);
    EXPECT_TRUE(store_.has_failed(ak47));
    EXPECT_FALSE(store_.has_failed("agents/models/m0.vmdl"));
    EXPECT_FALSE(store_.has_failed("agents/models/m255.vmdl"));
}

TEST_F(ModelStoreTest, BatchesCharactersInActorOrderThenWeaponsByPath)
{
    insert(ak47, ModelKind::Weapon);
    insert(usp, ModelKind::Weapon);
    std::vector<SceneActor> actors = {actor(t_agent, "weapon_usp_silencer", 100), actor(t_agent, "weapon_ak47", 200)};
    EXPECT_TRUE(store_.build_instances(actors).second.empty()) << "nothing is posed before the first character";

    insert(t_agent, ModelKind::Character);
    auto [matrices, batches] = store_.build_instances(actors);
    EXPECT_EQ(std::vector<DrawBatch>(batches.begin(), batches.end()),
              (std::vector<DrawBatch>{{t_agent, 2}, {ak47, 1}, {usp, 1}}));
    ASSERT_EQ(matrices.size(), 2u * 3 + 3 + 3);
    // The bind pose: every matrix of an actor is its placement, the first actor's before the second's.
    EXPECT_NEAR(matrices[0].at(0, 3), 100, 1e-3);
    EXPECT_NEAR(matrices[3].at(0, 3), 200, 1e-3);
    // The AK is held by the second actor, at its weapon bone 20 units up.
    EXPECT_NEAR(matrices[6].at(0, 3), 200, 1e-3);
    EXPECT_NEAR(matrices[6].at(2, 3), 20, 1e-3);
    EXPECT_NEAR(matrices[9].at(0, 3), 100, 1e-3);

    // A weapon model that is gone leaves its actor drawn, unarmed; an actor of an unknown agent is left out.
    store_.forget(usp);
    actors.push_back(actor(ct_agent, "weapon_ak47", 300));
    auto [fewer, kept] = store_.build_instances(actors);
    EXPECT_EQ(std::vector<DrawBatch>(kept.begin(), kept.end()),
              (std::vector<DrawBatch>{{t_agent, 2}, {ak47, 1}}));
    EXPECT_EQ(fewer.size(), 2u * 3 + 3);
}

} // namespace
