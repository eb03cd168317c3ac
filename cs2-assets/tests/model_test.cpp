// Models: which meshes are taken, embedded and referenced meshes, the skeleton, bone remapping, skins, physics.
#include "cs2-assets/mesh/model.h"

#include "cs2-assets/game_files.h"
#include "kv3_build.h"
#include "platform/tests/temp_folder.h"
#include "test-support/weighing.h"
#include "tools/cs2_files/kv3_writer.h"
#include "tools/cs2_files/mesh_writer.h"
#include "tools/cs2_files/resource_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using namespace kv3_build;
using cs2_files::Bytes;

// Builds model resources in memory and mesh files in a temporary folder, then checks what
// read_model and the skeleton, remap, skin and physics readers make of them. Blocks are encoded
// first, joined into a resource and parsed; a block number inside a CTRL block is the position in
// that list, counted from 0. Referenced meshes take the other path, through files on disk that
// read_model finds by name. Each small mesh carries a marker byte in its vertices, which tells the
// tests which mesh arrived at which place. Two tests also measure peak memory, so their inputs are
// built before the measuring starts.
Bytes kv3(const Value& value)
{
    return cs2_files::encode_kv3(value, {});
}

// A VBIB block with one vertex buffer of `marker` bytes, so meshes can be told apart.
Bytes vbib(std::uint8_t marker)
{
    // Bit 26 of the size word says that the bytes are not meshopt-packed; the rest of the word is
    // the size, 4. One vertex of 4 bytes matches the four marker bytes exactly.
    return cs2_files::build_vbib({{1, 4 | (1u << 26), {{"POSITION", 0, 41, 0}}, Bytes(4, marker)}}, {});
}

assets::resource::Resource resource(std::vector<cs2_files::ResourceBlock> blocks)
{
    // The result is dereferenced unchecked, so the blocks must form a resource that parses. Files
    // that should fail to parse are written as raw bytes through Files::add instead.
    return *assets::resource::parse_resource(cs2_files::build_resource(blocks, 1));
}

// A game folder holding just the files a test adds. The object must live until read_model returns,
// since referenced meshes are read from its folder. temp is declared before files and so is
// destroyed after it.
struct Files {
    platform::testing::TempFolder temp;
    assets::GameFiles files;

    Files() { files.loose_folders = {temp.path()}; }
    void add(const std::string& name, const Bytes& bytes)
    {
        // Models name a mesh without the suffix its file has on disk: models/m0.vmesh is looked up
        // as models/m0.vmesh_c.
        auto path = temp.path() / (name + "_c");
        std::filesystem::create_directories(path.parent_path());
        // The stream is a temporary, closed at the end of this statement, so the bytes are written
        // out before a test reads the file.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // The same number goes into the DATA block and the vertex bytes, so a test can check that both
    // came from one file. The tag changes just the name of the buffer block, not its content.
    void add_mesh(const std::string& name, std::uint8_t marker, const char* tag = "VBIB")
    {
        add(name, cs2_files::build_resource({{"DATA", kv3(obj({{"marker", num(marker)}}))}, {tag, vbib(marker)}}, 1));
    }
};

std::uint8_t marker(const assets::mesh::ModelMesh& mesh)
{
    // at() throws on a mesh without buffers or bytes, which fails the test instead of reading out
    // of range.
    return mesh.vertex_buffers.at(0).data.at(0);
}

TEST(Model, TakesTheLowestDetailAndDefaultGroups)
{
    Files files;
    for (int i = 0; i < 4; ++i)
        files.add_mesh("models/m" + std::to_string(i) + ".vmesh", static_cast<std::uint8_t>(10 + i));
    files.add_mesh("models/mbuf.vmesh", 20, "MBUF");
    struct Case {
        const char* name;
        Value data;
        // Positions in m_refMeshes, not in the result: a skipped name still uses up its number.
        std::vector<std::uint64_t> indices;
    };
    auto refs = arr({text("models/m0.vmesh"), text("models/m1.vmesh"), text("models/m2.vmesh"), text("models/m3.vmesh")});
    // With masks 1, 1, 2, 4 the lowest bit in use is 1, which keeps meshes 0 and 1. With 6 and 2
    // it is bit 2, which both masks hold, and meshes 2 and 3 have no mask and stay. In Groups the
    // default mask 1 drops mesh 1, whose mask is 2, and again keeps the two without a mask. The
    // last case skips an empty name and a file that does not exist without failing the model.
    const Case cases[] = {
        {"LodMasks", obj({{"m_refMeshes", refs}, {"m_refLODGroupMasks", arr({num(1), num(1), num(2), num(4)})}}), {0, 1}},
        {"LodBitTwo", obj({{"m_refMeshes", refs}, {"m_refLODGroupMasks", arr({num(6), num(2)})}}), {0, 1, 2, 3}},
        {"NoMasks", obj({{"m_refMeshes", refs}}), {0, 1, 2, 3}},
        {"Groups",
         obj({{"m_refMeshes", refs}, {"m_refMeshGroupMasks", arr({num(1), num(2)})}, {"m_nDefaultMeshGroupMask", num(1)}}),
         {0, 2, 3}},
        {"EmptyAndMissingNamesKeepPositions",
         obj({{"m_refMeshes", arr({text(""), text("models/missing.vmesh"), text("models/m2.vmesh"), text("models/mbuf.vmesh")})}}),
         {2, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto model = assets::mesh::read_model(files.files, resource({{"DATA", kv3(c.data)}}));
        ASSERT_TRUE(model) << model.error().to_string();
        std::vector<std::uint64_t> taken;
        for (const auto& mesh : model->meshes)
            taken.push_back(mesh.index);
        EXPECT_EQ(taken, c.indices);
    }
}

TEST(Model, ReadsEmbeddedMeshesFirst)
{
    Files files;
    files.add_mesh("models/ref.vmesh", 30);
    // The two elements use the two forms of an embedded mesh: the first names a whole VBIB block,
    // the second lists its buffers in the element itself. Both name block 3, the MDAT block, as
    // their data.
    const auto control = obj({{"embedded_meshes",
                               arr({obj({{"vbib_block", num(2)}, {"data_block", num(3)}, {"mesh_index", num(0)}}),
                                    obj({{"m_nMeshIndex", num(1)},
                                         {"m_nDataBlock", num(3)},
                                         {"m_vertexBuffers", arr({obj({{"m_nElementCount", num(1)},
                                                                       {"m_nElementSizeInBytes", num(4)},
                                                                       {"m_pData", blob(Bytes(4, 41))}})})}})})}});
    auto model = assets::mesh::read_model(
        files.files, resource({{"DATA", kv3(obj({{"m_refMeshes", arr({text("models/ref.vmesh")})}}))},
                               {"CTRL", kv3(control)},
                               {"VBIB", vbib(40)},
                               {"MDAT", kv3(obj({{"x", num(1)}}))}}));
    ASSERT_TRUE(model) << model.error().to_string();
    ASSERT_EQ(model->meshes.size(), 3u);
    // The markers give the order: 40 from the VBIB block, 41 from the inline buffer, then 30 from
    // the referenced file, although that one is named in DATA, the first block.
    EXPECT_EQ(marker(model->meshes[0]), 40);
    EXPECT_EQ(marker(model->meshes[1]), 41);
    EXPECT_EQ(model->meshes[1].index, 1u);
    EXPECT_EQ(model->meshes[1].data.get("x").as_i64(), 1);
    EXPECT_EQ(marker(model->meshes[2]), 30);
    EXPECT_EQ(model->meshes[2].data.get("marker").as_i64(), 30);
}

// Each embedded mesh has blocks of its own: meshes that all name the same blocks are refused once they would read more
// than the model's file holds and decodes to, before a copy is taken for each (here 600 copies of 1 MiB).
TEST(Model, EmbeddedMeshesNamingOneBlockAllocateLittle)
{
    WEIGHS_MEMORY();
    const Bytes mib(1 << 20, 3);
    // 2^18 vertices of 4 bytes are exactly the 2^20 bytes of mib, so the buffer is valid by itself
    // and the refusal can only come from its repetition.
    const auto big_vbib = cs2_files::build_vbib({{1 << 18, 4 | (1u << 26), {}, mib}}, {});
    const auto kv3_buffer = obj({{"m_nElementCount", num(1 << 18)}, {"m_nElementSizeInBytes", num(4)}, {"m_nBlockIndex", num(2)}});
    struct Case {
        const char* name;
        Value element; // block 2 holds 1 MiB, block 3 a small KV3 block, block 4 a KV3 block of 1 MiB
    };
    // Each case repeats the large block by another route: as the VBIB block, as the mesh's data,
    // and as a buffer's block. In the last one the data block is small, so the reads of the buffer
    // blocks have to be counted too.
    const Case cases[] = {
        {"SharedVbib", obj({{"vbib_block", num(2)}, {"data_block", num(3)}, {"mesh_index", num(0)}})},
        {"SharedDataBlock", obj({{"m_nMeshIndex", num(0)}, {"m_nDataBlock", num(4)}})},
        {"SharedBufferBlock", obj({{"m_nMeshIndex", num(0)}, {"m_nDataBlock", num(3)}, {"m_vertexBuffers", arr({kv3_buffer})}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto model_resource =
            resource({{"DATA", kv3(obj({}))},
                      {"CTRL", kv3(obj({{"embedded_meshes", Value(assets::kv3::Array(600, c.element))}}))},
                      {"VBIB", big_vbib},
                      {"MDAT", kv3(obj({{"x", num(1)}}))},
                      {"MDAT", kv3(obj({{"x", blob(mib)}}))}});
        Files files;
        // The peak is reset once the resource is built, so that its own blocks of 1 MiB do not
        // count against the reader.
        test_support::reset_peak();
        const long before = test_support::peak_kib();
        auto model = assets::mesh::read_model(files.files, model_resource);
        // The limit is 16 MiB in KiB, 16384, while 600 copies of 1 MiB would take 614400.
        EXPECT_LT(test_support::peak_kib() - before, 16 * 1024) << "KiB of peak memory taken";
        ASSERT_FALSE(model);
        EXPECT_EQ(model.error().to_string(), "the embedded meshes read more than the model holds");
    }
}

// A mesh file that the model names again, however it is spelt, is read once: 600 names of one file of 1 MiB took
// 600 MiB.
TEST(Model, AMeshFileNamedAgainIsReadOnce)
{
    WEIGHS_MEMORY();
    Files files;
    files.add("models/big.vmesh",
              cs2_files::build_resource({{"DATA", kv3(obj({{"marker", num(50)}}))},
                                         {"VBIB", cs2_files::build_vbib({{1 << 18, 4 | (1u << 26), {}, Bytes(1 << 20, 50)}}, {})}},
                                        1));
    files.add_mesh("models/small.vmesh", 51);
    struct Case {
        const char* name;
        const char* again;
    };
    // The second spelling differs in slash and in case, so comparing the names as they are written
    // would miss the repeat.
    const Case cases[] = {
        {"SameName", "models/big.vmesh"},
        {"OtherSpelling", "Models\\BIG.vmesh"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        assets::kv3::Array names{text("models/big.vmesh"), text("models/small.vmesh")};
        // Two different names come first, then 600 repeats, which makes 602 names for two files.
        names.insert(names.end(), 600, text(c.again));
        const auto model_resource = resource({{"DATA", kv3(obj({{"m_refMeshes", Value(std::move(names))}}))}});
        test_support::reset_peak();
        const long before = test_support::peak_kib();
        auto model = assets::mesh::read_model(files.files, model_resource);
        EXPECT_LT(test_support::peak_kib() - before, 16 * 1024) << "KiB of peak memory taken";
        ASSERT_TRUE(model) << model.error().to_string();
        // Repeats add no mesh of their own, and each mesh keeps the position at which its file was
        // first named.
        ASSERT_EQ(model->meshes.size(), 2u);
        EXPECT_EQ(marker(model->meshes[0]), 50);
        EXPECT_EQ(model->meshes[0].index, 0u);
        EXPECT_EQ(marker(model->meshes[1]), 51);
        EXPECT_EQ(model->meshes[1].index, 1u);
    }
}

TEST(Model, FailsOnDamagedParts)
{
    Files files;
    // Ten bytes are too few for a resource. A mesh file that exists but cannot be parsed fails the
    // whole model, unlike a missing one, which is skipped.
    files.add("models/broken.vmesh", Bytes(10, 0));
    // This file parses but has no DATA block, so the failure comes one step later than for the
    // broken file.
    files.add("models/nodata.vmesh", cs2_files::build_resource({{"VBIB", vbib(1)}}, 1));
    const auto data = kv3(obj({}));
    struct Case {
        const char* name;
        std::vector<cs2_files::ResourceBlock> blocks;
        std::string error;
    };
    // In VbibBlockPastTable the resource has two blocks, so number 7 is past the table, while
    // data_block 0 is valid and leaves vbib_block as the one to blame.
    const Case cases[] = {
        {"NoData", {{"CTRL", data}}, "model DATA: no DATA block"},
        {"VbibBlockPastTable",
         {{"DATA", data}, {"CTRL", kv3(obj({{"embedded_meshes", arr({obj({{"vbib_block", num(7)}, {"data_block", num(0)}})})}}))}},
         "vbib_block"},
        {"DamagedMeshFile", {{"DATA", kv3(obj({{"m_refMeshes", arr({text("models/broken.vmesh")})}}))}},
         "parsing models/broken.vmesh: resource too short"},
        {"MeshWithoutData", {{"DATA", kv3(obj({{"m_refMeshes", arr({text("models/nodata.vmesh")})}}))}},
         "mesh DATA: no DATA block"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto model = assets::mesh::read_model(files.files, resource(c.blocks));
        ASSERT_FALSE(model);
        EXPECT_EQ(model.error().to_string(), c.error);
    }
}

TEST(Model, AnswersSkeletonRemapSkinAndPhysics)
{
    assets::mesh::Model model;
    // The lists differ in length and hold values of the wrong type on purpose: the readers must
    // keep positions aligned and fill the gaps with defaults.
    model.data = obj({
        {"m_modelSkeleton",
         obj({{"m_boneName", arr({text("root"), num(3)})},
              {"m_nParent", arr({num(-1), num(0), text("x")})},
              {"m_bonePosParent", arr({arr({real(1), real(2), real(3)}), arr({real(0), real(0), real(1)})})},
              {"m_boneRotParent", arr({arr({real(0), real(0), real(0), real(2)})})},
              {"m_boneScaleParent", arr({real(2)})}})},
        {"m_remappingTable", arr({num(5), num(6), num(7), num(-8), num(70000)})},
        {"m_remappingTableStarts", arr({num(0), num(3)})},
        {"m_materialGroups",
         arr({obj({{"m_name", text("default")}, {"m_materials", arr({text("A.vmat"), text("B.vmat"), num(1)})}}),
              obj({{"m_name", text("Default")}, {"m_materials", arr({text("C.VMAT"), num(2)})}})})},
    });
    auto skeleton = assets::mesh::read_model_skeleton(model);
    // The number among the names becomes an empty name, so later bones would keep their indices.
    EXPECT_EQ(skeleton.names, (std::vector<std::string>{"root", ""}));
    // A parent that is not a number reads as -1, the same as a root.
    EXPECT_EQ(skeleton.parents, (std::vector<std::int32_t>{-1, 0, -1}));
    ASSERT_EQ(skeleton.locals.size(), 2u);
    // The stored rotation (0, 0, 0, 2) comes back scaled to unit length.
    EXPECT_EQ(skeleton.locals[0].rotation, (std::array<float, 4>{0, 0, 0, 1}));
    EXPECT_EQ(skeleton.locals[0].scale, 2);
    EXPECT_EQ(skeleton.locals[1].rotation, (std::array<float, 4>{0, 0, 0, 1})); // beyond the rotation list
    // Bone 1 has no scale entry and counts as 1, so its total scale is the root's 2. Its z is 3 +
    // 2 x 1 = 5, and undoing the scale as well gives -5 / 2 in element 14.
    ASSERT_EQ(skeleton.inverse_binds.size(), 2u);
    // Bone 1 sits at (1, 2, 3) + 2 x (0, 0, 1); its inverse moves that point back to the origin.
    EXPECT_FLOAT_EQ(skeleton.inverse_binds[1][14], -5.0f / 2);

    // Table 0 runs from entry 0 up to the next start, 3, and table 1 from there to the end of the
    // list. In table 1 the negative -8 becomes 0 and 70000 keeps its low 16 bits, 4464. Table 2
    // has no start and is empty.
    EXPECT_EQ(assets::mesh::bone_remap_table(model, 0), (std::vector<std::uint16_t>{5, 6, 7}));
    EXPECT_EQ(assets::mesh::bone_remap_table(model, 1), (std::vector<std::uint16_t>{0, 70000 & 0xffff}));
    EXPECT_TRUE(assets::mesh::bone_remap_table(model, 2).empty());

    EXPECT_FALSE(assets::mesh::material_group_remap(model, "0"));
    // The first group is what the meshes already use, so naming it gives no remap. Group names are
    // compared with case: "Default" below is the second group.
    EXPECT_FALSE(assets::mesh::material_group_remap(model, "default"));
    EXPECT_FALSE(assets::mesh::material_group_remap(model, "missing"));
    auto remap = assets::mesh::material_group_remap(model, "Default");
    ASSERT_TRUE(remap);
    // Materials are paired by position with those of the first group and put in lower case. B.vmat
    // stands opposite a number and the third entry has no partner, so one pair is left.
    EXPECT_EQ(*remap, (std::map<std::string, std::string>{{"a.vmat", "c.vmat"}}));

    auto physics = kv3(obj({{"parts", num(1)}}));
    // A null embedded_physics counts as absent, and the reader falls back to the PHYS block.
    auto embedded_null = resource({{"CTRL", kv3(obj({{"embedded_physics", Value()}}))}, {"PHYS", physics}});
    auto read = assets::mesh::read_model_physics(embedded_null);
    // There are two layers to check: the read succeeded, and it found physics.
    ASSERT_TRUE(read && *read);
    EXPECT_EQ((*read)->get("parts").as_i64(), 1);
    // Here the block is found by its number, so its tag need not be PHYS.
    auto embedded = resource({{"CTRL", kv3(obj({{"embedded_physics", obj({{"phys_data_block", num(1)}})}}))}, {"XPHY", physics}});
    read = assets::mesh::read_model_physics(embedded);
    ASSERT_TRUE(read && *read);
    // A model without physics is a success with an empty value, whereas a block number past the
    // table, as in the last case, is an error.
    auto none = assets::mesh::read_model_physics(resource({{"DATA", physics}}));
    ASSERT_TRUE(none);
    EXPECT_FALSE(*none);
    auto past = resource({{"CTRL", kv3(obj({{"embedded_physics", obj({{"phys_data_block", num(9)}})}}))}});
    EXPECT_EQ(assets::mesh::read_model_physics(past).error().message, "block index out of range");
}

} // namespace
