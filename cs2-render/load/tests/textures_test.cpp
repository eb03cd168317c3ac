// Map and model textures: the unique list's caps and first use, what stays block-compressed, the lightmaps' rule,
// counted progress and the failures' texts.
#include "cs2-render/load/textures.h"

#include "cs2-render/load/tests/synthetic_install.h"

#include <gtest/gtest.h>

#include <fstream>
#include <mutex>

namespace {

namespace load = render::load;
using load::testing::bc1_texture;
using load::testing::rgba_texture;

// The temporary folder is the sole loose folder, so a loader finds a texture here once add has
// written it.
struct Loose {
    platform::testing::TempFolder temp;
    assets::GameFiles files;
    Loose() { files.loose_folders = {temp.path()}; }
    void add(const std::string& name, const cs2_files::Bytes& bytes)
    {
        // Written under the compiled name, "t/bc1.vtex" as "t/bc1.vtex_c", while the loaders are
        // asked for the plain one.
        const auto path = temp.path() / (name + "_c");
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
};

TEST(Textures, CapsFollowTheRoleAndTheFirstUse)
{
    assets::material::Material a;
    a.colour = "materials/a_color.vtex";
    a.normal = "materials/shared.vtex";
    a.tint_mask = "materials/mask.vtex";
    assets::material::MaterialLayer layer;
    // The same name as the normal map above, but asked for as a colour: the repeat must neither
    // add an entry nor change the first one.
    layer.colour = "materials/shared.vtex";
    layer.height = "materials/h.vtex";
    a.layers = {layer};
    a.height_or_blend_mask = "materials/blend.vtex";
    assets::material::Material hidden;
    hidden.kind = assets::material::MaterialKind::Hidden;
    hidden.colour = "materials/never.vtex";
    const std::vector<assets::material::Material> materials{a, hidden};
    struct Case {
        std::uint32_t size, full, normal, small;
    };
    // At 256 the three caps coincide; at 4096 they part into 4096, 1024 and 512, which shows which
    // role set each entry's cap.
    for (const Case c : {Case{256, 256, 256, 256}, Case{4096, 4096, 1024, 512}}) {
        SCOPED_TRACE(c.size);
        load::UniqueTextures list;
        auto slots = load::collect_map_texture_slots(materials, c.size, list);
        ASSERT_EQ(slots.size(), 2u);
        EXPECT_TRUE(slots[1].triples.empty()) << "a hidden material asks for nothing";
        std::vector<std::string> names;
        for (const auto& e : list.list)
            names.push_back(e.name);
        // The order is that of the requests: the tint mask first, then the first layer's colour,
        // normal and blend mask, then the further layer. Six requests with a name leave five
        // entries.
        EXPECT_EQ(names, (std::vector<std::string>{"materials/mask.vtex", "materials/a_color.vtex", "materials/shared.vtex",
                                                   "materials/blend.vtex", "materials/h.vtex"}));
        EXPECT_EQ(list.list[0].max_size, c.small);
        EXPECT_EQ(list.list[1].max_size, c.full);
        EXPECT_FALSE(list.list[1].linear);
        // The layer's colour names the normal map of the first layer: it keeps its first cap and flag.
        EXPECT_EQ(list.list[2].max_size, c.normal);
        EXPECT_TRUE(list.list[2].linear);
        // Both slots hold index 2, the one entry of the shared name.
        EXPECT_EQ(slots[0].triples[1][0], slots[0].triples[0][1]);
    }
}

TEST(Textures, WhatStaysCompressed)
{
    Loose loose;
    loose.add("t/bc1.vtex", bc1_texture(8, {10, 20, 30}));
    loose.add("t/rgba.vtex", rgba_texture(4, 4, {1, 2, 3, 4}));
    {
        cs2_files::TextureFile odd; // BC7 whose width is not a multiple of four
        odd.width = 6;
        odd.height = 4;
        odd.format_code = 20;
        // Six texels take two blocks of 16 bytes across and four rows take one block down, so the
        // level is 32 bytes.
        odd.levels = {cs2_files::Bytes(2 * 16, 0)};
        loose.add("t/bc7_odd.vtex", cs2_files::build_texture(odd));
    }
    struct Case {
        const char* name;
        bool bc;
        bool compressed;
        std::uint8_t kind;
    };
    // Kind 0 is the stored format passed through; 2 is the RGBA kind that each decoded texture
    // gets, whatever it was stored as.
    const Case cases[] = {{"t/bc1.vtex", true, true, 0}, {"t/bc1.vtex", false, false, 2},
                          {"t/rgba.vtex", true, false, 2}, {"t/bc7_odd.vtex", true, false, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.bc ? " bc" : ""));
        auto t = load::model_texture_job(loose.files, c.bc, {c.name, 2048, true});
        ASSERT_TRUE(t) << t.error();
        EXPECT_EQ(t->compressed, c.compressed);
        EXPECT_EQ(t->kind, c.kind);
        EXPECT_TRUE(t->linear);
        if (!c.compressed) {
            // Four bytes a texel: 64 for the 4 by 4 texture, 96 for the 6 by 4 one.
            EXPECT_EQ(t->mips[0].size(), std::size_t{t->width} * t->height * 4);
        }
    }
    auto missing = load::model_texture_job(loose.files, true, {"t/none.vtex", 2048, false});
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error(), "not in the game files");

    // The RGBA file reads and decodes without error, yet is refused because it did not stay
    // compressed.
    EXPECT_TRUE(load::load_named_texture(loose.files, 4096, "t/bc1.vtex"));
    auto plain = load::load_named_texture(loose.files, 4096, "t/rgba.vtex");
    ASSERT_FALSE(plain);
    EXPECT_EQ(plain.error(), "unsupported format");
    std::vector<std::string> warnings;
    EXPECT_FALSE(load::load_texture_or_warn(loose.files, 4096, "t/none.vtex", warnings));
    EXPECT_EQ(warnings, std::vector<std::string>{"t/none.vtex: not in the game files"});
}

// Forty textures cross a multiple of 16 twice, at 16 and 32. The one left unwritten still counts,
// since a job is counted whether or not it succeeds.
TEST(Textures, EverySixteenthTextureIsReported)
{
    Loose loose;
    load::UniqueTextures list;
    for (int i = 0; i < 40; ++i) {
        const std::string name = "t/" + std::to_string(i) + ".vtex";
        if (i != 7)
            loose.add(name, rgba_texture(4, 4, {i, i, i, 255}));
        load::intern_texture(list, name, 512, false);
    }
    std::mutex mutex;
    std::vector<std::pair<std::string, float>> seen;
    const load::ProgressSink sink = [&](std::string_view stage, float fraction) {
        // The sink is called from the pool's threads, so the list needs the lock.
        std::lock_guard lock(mutex);
        seen.emplace_back(std::string(stage), fraction);
    };
    auto results = load::load_texture_list(loose.files, true, list, &sink);
    ASSERT_EQ(results.size(), 40u);
    EXPECT_FALSE(results[7]);
    EXPECT_TRUE(results[39]);
    EXPECT_EQ(results[39]->mips[0][0], 39) << "results come back in list order";
    // The two reports may arrive in either order; sorting by text puts 16 before 32.
    std::sort(seen.begin(), seen.end());
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].first, "Loading textures (16 / 40)");
    // 0.62 + 0.2 * 16 / 40 = 0.70, and below 0.62 + 0.2 * 32 / 40 = 0.78.
    EXPECT_FLOAT_EQ(seen[0].second, 0.70f);
    EXPECT_EQ(seen[1].first, "Loading textures (32 / 40)");
    EXPECT_FLOAT_EQ(seen[1].second, 0.78f);
}

} // namespace
