// The showcase in the real launcher: the fake CS2 install carries the synthetic map, the web API stand-in two
// arenas on it, and the launcher's own render helper draws on the software Vulkan driver. The arena page asks for
// the first arena's pictures and shows its stills once drawn; the list's cards show the posters, and the second
// arena's poster pushes the first arena out of a cache kept under a one-byte budget.
#include "desktop/tests/gui/polling.h"
#include "desktop/tests/gui/road_launcher.h"

#include "cs2-render/helper/process/tests/current_rules.h"
#include "cs2-render/load/tests/synthetic_install.h"
#include "tools/cs2_files/map_pictures.h"
#include "tools/fake_cs2/install.h"

#include "core/showcase/cache_folders.h"

#include "base/file.h"

#include <gtest/gtest.h>

#include <charconv>
#include <fstream>

namespace {

// Far above any file these tests read back.
constexpr std::uintmax_t test_file_limit = std::uintmax_t{64} << 20;

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using desktop::testing::RoadLauncher;
using desktop::testing::Session;
using desktop::testing::WebDriverResult;

constexpr const char* lavapipe_icd = "/usr/share/vulkan/icd.d/lvp_icd.x86_64.json";

struct SyntheticArena {
    std::string id;
    std::string name;
    std::string bot; // where the bot stands, so that the two arenas' pictures differ
};

const SyntheticArena first{"0c1d2e3f-4a5b-4c6d-8e7f-9a0b1c2d3e40", "Synthetic room duel",
                           R"("Pos":{"X":200,"Y":200,"Z":0},"Yaw":225)"};
const SyntheticArena second{"1d2e3f4a-5b6c-4d7e-9f80-a1b2c3d4e5f6", "Synthetic room corner",
                            R"("Pos":{"X":300,"Y":-100,"Z":0},"Yaw":180)"};
// A set of the two, first to second.
const std::string pair_set = "2e3f4a5b-6c7d-4e8f-a091-b2c3d4e5f607";

// The synthetic room with the player's spawn in one corner, the arena's bot across it and a solution of 0.2 s with
// one kill, its rules revision the document's own.
std::string arena_document(const SyntheticArena& arena)
{
    std::string frames;
    for (int i = 0; i <= 8; ++i)
        frames += (i ? "," : "") + std::string(R"({"x":)") + std::to_string(-320 + 2 * i) + R"(,"y":)" +
                  std::to_string(-320 + 2 * i) + R"(,"z":0,"p":0,"w":45})";
    return render::helper::testing::with_current_rules(
        R"({"Id":")" + arena.id + R"(","Map":"mf_synthetic","Name":")" + arena.name +
        R"(","Format":2,"Owner":"","Revision":1,)"
        R"("Player":{"Spawns":[{"Id":"s1","Pos":{"X":-320,"Y":-320,"Z":0},"Yaw":45}]},)"
        R"("Bots":[{"Id":"b1",)" + arena.bot + R"(}],)"
        R"("Solutions":[{"Id":"sol-1","Seed":4000000000,"Spawn":"s1","Difficulty":"Normal","RulesRevision":"r",)"
        R"("Seconds":0.2,"Recording":{"Rate":32,"Frames":[)" +
        frames + R"(]},"Kills":[{"T":0.1,"Bot":"b1"}]}]})");
}

std::string rules_revision_of(const std::string& document)
{
    const std::string member = R"("RulesRevision":")";
    auto at = document.find(member);
    if (at == std::string::npos)
        return "";
    at += member.size();
    return document.substr(at, document.find('"', at) - at);
}

// The arena's row in the service's official list.
std::string arena_row(const SyntheticArena& arena, const std::string& rules)
{
    return R"({"id":")" + arena.id + R"(","name":")" + arena.name +
           R"(","map":"mf_synthetic","tags":["aim"],"ranked":"aim","format":2,"owner":null,"owner_name":null,)"
           R"("revision":1,"rules_revision":")" + rules +
           R"(","visibility":"published","official":true,"rated":true,"updated_at":"2025-03-01T10:00:00Z",)"
           R"("category":"aim","brief":"One bot across the synthetic room.","zeduva_count":0,)"
           R"("published_at":"2025-03-01T10:00:00Z","changes_required":false,"votes_up":3,"votes_down":0,)"
           R"("my_vote":null,"my_vote_changed":false,"can_vote":true,"team":null,"author":null,)"
           R"("author_name":null,"may_change":false})";
}

// The set's document and its row in the service's official list.
std::string set_document()
{
    return R"({"Id":")" + pair_set + R"(","Name":"Synthetic pair","Map":"mf_synthetic","Owner":"","Revision":1,)"
           R"("ArenaIds":[")" + first.id + R"(",")" + second.id +
           R"("],"RandomOrder":false,"Repeat":1,"Endless":false,"AutoSkipAfter":3})";
}

std::string set_row()
{
    return R"({"id":")" + pair_set + R"(","name":"Synthetic pair","map":"mf_synthetic","owner":null,)"
           R"("owner_name":null,"revision":1,"visibility":"published","official":true,)"
           R"("updated_at":"2025-03-01T10:00:00Z","arena_ids":[")" + first.id + R"(",")" + second.id +
           R"("],"maps":["mf_synthetic"],"description":"Both corners of the synthetic room.","categories":["aim"],)"
           R"("arena_count":2,"saves":1,"saved":false,"published_at":"2025-03-01T10:00:00Z",)"
           R"("changes_required":false,"votes_up":1,"votes_down":0,"my_vote":null,"my_vote_changed":false,)"
           R"("can_vote":true,"team":null,"author":null,"author_name":null,"may_change":false})";
}

// Puts `rows` (each followed by ",") at the head of the JSON array in `file`.
void prepend_rows(const fs::path& file, const std::string& rows)
{
    std::string text = base::read_file(file, test_file_limit).value_or("");
    auto open = text.find('[');
    ASSERT_NE(open, std::string::npos) << file << ": " << text;
    text.insert(open + 1, rows);
    fs::permissions(file, fs::perms::owner_write, fs::perm_options::add);
    ASSERT_TRUE(base::write_file_atomic(file, text, file.filename().string() + ".tmp", {}));
}

class ShowcaseRoad : public RoadLauncher {
protected:
    ShowcaseRoad() : RoadLauncher("showcase-") {}

    void SetUp() override
    {
        if (!fs::exists(lavapipe_icd))
            GTEST_SKIP() << "no software Vulkan driver";
        auto root = home_.root();
        auto install = fake_cs2::make_steam_library(root / "home" / ".steam" / "steam", FAKE_CS2_PROGRAM);
        ASSERT_TRUE(install.has_value()) << install.error().to_string();
        // The game's shared package becomes the synthetic one, with the synthetic map's pictures for the cards;
        // the map's own package goes beside the stand-in maps.
        render::load::testing::InstallOptions options;
        options.extra = cs2_files::synthetic_map_pictures({});
        render::load::testing::write_synthetic_install(*install, options);
        // The stand-in's own maps hold no world here, so that only this road's arenas are drawn and the one-byte
        // budget keeps exactly the entry the road expects.
        for (const char* map : fake_cs2::install_maps)
            cs2_files::write_vpk(cs2_files::build_vpk({{"readme.txt", {'m', 'a', 'p'}}}, 2),
                                 *install / "game" / "csgo" / "maps", map, false);

        fs::path fixtures = root / "fixtures";
        fs::copy(desktop::testing::DevApi::default_fixtures(), fixtures, fs::copy_options::recursive);
        std::string rows;
        for (const SyntheticArena* arena : {&first, &second}) {
            std::string document = arena_document(*arena);
            ASSERT_TRUE(base::write_file_atomic(fixtures / "training" / "arena-documents" / (arena->id + ".json"),
                                                document, arena->id + ".json.tmp", {}));
            rows += arena_row(*arena, rules_revision_of(document)) + ",";
        }
        prepend_rows(fixtures / "training" / "arenas.json", rows);
        ASSERT_TRUE(base::write_file_atomic(fixtures / "training" / "set-documents" / (pair_set + ".json"),
                                            set_document(), pair_set + ".json.tmp", {}));
        prepend_rows(fixtures / "training" / "sets.json", set_row() + ",");
        fixtures_ = fixtures;

        // The helper is this launcher started again; it inherits the software driver.
        extra_env_ = {{"VK_ICD_FILENAMES", lavapipe_icd},
                      {"VK_DRIVER_FILES", lavapipe_icd},
                      {"MARROWFIN_GPU_SOFTWARE", "1"}};
        if (budget_)
            extra_env_.push_back({"QUARRO_SHOWCASE_BUDGET", *budget_});
        RoadLauncher::SetUp();
    }

    // One byte: after a job the cache keeps only that job's entry. None: the cache's own budget.
    std::optional<std::string> budget_ = "1";

    // Waits until `script` answers "yes", loading nothing: the page's own script reloads it as the pictures come.
    bool wait_for_yes(Session& session, const std::string& script, std::chrono::milliseconds limit)
    {
        return wait_for_text(session, script, "yes", limit);
    }

    // The showcase's folder below the data folder, once it exists.
    std::optional<fs::path> showcase_folder() const
    {
        std::error_code error;
        for (auto it = fs::recursive_directory_iterator(home_.root(), error); it != fs::recursive_directory_iterator();
             it.increment(error))
            if (it->is_directory(error) && it->path().filename() == "showcase" &&
                fs::exists(it->path() / "index.json", error))
                return it->path();
        return std::nullopt;
    }

    // The index's text, for the trim's checks and a failure's message.
    std::string index_text() const
    {
        auto folder = showcase_folder();
        return folder ? base::read_file(*folder / "index.json", test_file_limit).value_or("") : "no showcase index";
    }

    // The path below the showcase folder of the arena's entry that a picture key ("<build>-r<renderer>-<revision>")
    // names, given the build and renderer folders on disk; empty when none of them goes with the key.
    std::string folder_key(const std::string& arena, const std::string& key) const
    {
        auto folder = showcase_folder();
        if (!folder)
            return {};
        std::error_code error;
        for (const fs::directory_entry& build : fs::directory_iterator(*folder, error)) {
            std::error_code inner;
            for (const fs::directory_entry& rules : fs::directory_iterator(build.path(), inner)) {
                const std::string name = rules.path().filename().string();
                if (name.size() < 2 || name[0] != 'r')
                    continue;
                std::uint32_t version = 0;
                auto [end, failed] = std::from_chars(name.data() + 1, name.data() + name.size(), version);
                if (failed != std::errc() || end != name.data() + name.size())
                    continue;
                const std::string build_name = build.path().filename().string();
                if (auto revision = showcase::cache::revision_of_version_text(key, build_name, version))
                    return showcase::cache::key_of_path(
                        *folder, showcase::cache::entry_folder(*folder, build_name, version, arena, *revision,
                                                               std::nullopt));
            }
        }
        return {};
    }

    // Whether the entry's folder is on disk, by its path below the showcase folder.
    bool entry_on_disk(const std::string& key) const
    {
        auto folder = showcase_folder();
        std::error_code error;
        return folder && !key.empty() && fs::is_directory(*folder / key, error);
    }

    // Scrolls the element into view, for a screenshot that shows it.
    void bring_into_view(Session& session, const std::string& css)
    {
        base::json::Array args;
        args.push_back(base::json::Value(css));
        (void)session.execute("const e = document.querySelector(arguments[0]); if (e) e.scrollIntoView({block: 'end'});"
                              " return true;",
                              std::move(args));
    }
};

// Every picture the selector finds has loaded with pixels, and there is at least one. The selector holds no "'".
std::string all_loaded(const std::string& css)
{
    return "const pictures = Array.from(document.querySelectorAll('" + css + "'));"
           "return pictures.length > 0 && pictures.every((p) => p.complete && p.naturalWidth > 0) ? 'yes' : 'no';";
}

TEST_F(ShowcaseRoad, TheArenaPageDrawsItsStillsAndTheCardsTheirPostersUnderTheBudget)
{
    auto session = start_launcher();
    ASSERT_TRUE(session.has_value()) << session.error().message;
    ASSERT_NO_FATAL_FAILURE(sign_in_with_the_install(*session));

    // The arena page asks for all of the arena's pictures; until they are drawn it shows the state line.
    open(*session, "/dashboard/arenas/" + first.id);
    ASSERT_TRUE(session->wait_for_element("figure[data-showcase]", 60s).has_value()) << diagnostics();
    EXPECT_TRUE(home_.wait_for_log("showcase.worker: a render helper started adapter=llvmpipe", 1, 240s))
        << diagnostics();
    EXPECT_TRUE(home_.wait_for_log("render_helper.start: a render helper started pid=", 1, 1s));

    // The stills arrive; the page's script reloads the page as the entry's state changes, until the clip is drawn.
    ASSERT_TRUE(wait_for_yes(*session, all_loaded("figure[data-showcase] img"), 600s))
        << script_text(*session, "return document.querySelector('main').innerText;") << "\n"
        << index_text() << diagnostics();
    // The clip is drawn once the viewer has its canvas and no percent is left to rewrite.
    ASSERT_TRUE(wait_for_yes(*session, "const viewer = document.querySelector('figure[data-showcase]');"
                             "return viewer && viewer.querySelector('[data-showcase-canvas]') &&"
                             "  !viewer.querySelector('[data-showcase-progress]') &&"
                             "  viewer.querySelector('img[data-showcase-picture]') ? 'yes' : 'no';",
                             600s))
        << diagnostics();
    ASSERT_TRUE(wait_for_yes(*session, all_loaded(".showcase__strip img"), 60s)) << diagnostics();
    EXPECT_EQ(script_text(*session, "return document.querySelector('[data-showcase-empty]') ? 'state line' : 'pictures';"),
              "pictures");
    EXPECT_EQ(script_text(*session, "return String(document.querySelectorAll('.showcase__strip img').length >= 2);"),
              "true");
    const std::string first_key = script_text(
        *session, "return JSON.parse(document.querySelector('figure[data-showcase]').dataset.showcase)"
                  ".states[0].key || '';");
    const std::string first_folder = folder_key(first.id, first_key);
    EXPECT_TRUE(entry_on_disk(first_folder)) << first_key << ": " << index_text();
    bring_into_view(*session, ".showcase__strip");
    shot(*session, "1-arena-viewer");

    // A still picked in the strip is shown large.
    std::string still = script_text(*session, "const links = Array.from(document.querySelectorAll("
                                              "'.showcase__strip a[href^=\"?view=\"]'));"
                                              "const still = links.find((a) => !a.href.endsWith('=gameplay'));"
                                              "return still ? still.getAttribute('href').slice(6) : '';");
    ASSERT_FALSE(still.empty()) << diagnostics();
    open(*session, "/dashboard/arenas/" + first.id + "?view=" + still);
    ASSERT_TRUE(wait_for_yes(*session, "const p = document.querySelector('img[data-showcase-picture]');"
                             "return p && p.getAttribute('src').endsWith('/" + still +
                                 ".jpg') && p.complete && p.naturalWidth > 0 ? 'yes' : 'no';",
                             60s))
        << diagnostics();
    bring_into_view(*session, ".showcase__strip");
    shot(*session, "2-picked-still");

    // The list's cards: the first arena's poster is there at once; the second is drawn now, and its entry is
    // all the one-byte budget keeps.
    open(*session, "/dashboard/arenas?map=mf_synthetic");
    const std::string first_slot = R"([data-showcase-slot="arena:)" + first.id + R"("])";
    const std::string second_slot = R"([data-showcase-slot="arena:)" + second.id + R"("])";
    ASSERT_TRUE(wait_for_yes(*session, all_loaded(first_slot + " img"), 60s))
        << script_text(*session, "return document.querySelector('main').innerText;") << diagnostics();
    ASSERT_TRUE(wait_for_yes(*session, all_loaded(second_slot + " img"), 600s))
        << index_text() << diagnostics();
    shot(*session, "3-list-posters");
    // The second arena's key, from its poster's address: /showcase/arena/<arena>/<key>/<still>.thumb.jpg.
    const std::string second_key = script_text(
        *session, "const p = document.querySelector('" + second_slot + " img');"
                  "return p ? decodeURIComponent(p.getAttribute('src').split('/')[4]) : '';");
    ASSERT_FALSE(second_key.empty()) << diagnostics();
    const std::string second_folder = folder_key(second.id, second_key);
    ASSERT_FALSE(first_folder.empty()) << first_key;
    ASSERT_FALSE(second_folder.empty()) << second_key;
    EXPECT_TRUE(desktop::testing::poll_until([&] { return !entry_on_disk(first_folder); }, 60s))
        << "the first arena's entry stayed past the budget: " << index_text();
    EXPECT_TRUE(entry_on_disk(second_folder)) << second_key << ": " << index_text();
    EXPECT_TRUE(desktop::testing::poll_until(
        [&] {
            std::string index = index_text();
            return index.find(first_folder) == std::string::npos && index.find(second_folder) != std::string::npos;
        },
        60s))
        << index_text();
}

// The set's road keeps the cache's own budget: its page asks for both arenas at once.
class ShowcaseRoadOfASet : public ShowcaseRoad {
protected:
    ShowcaseRoadOfASet() { budget_.reset(); }
};

TEST_F(ShowcaseRoadOfASet, TheSetPageLeadsWithItsFirstArenaPlaysOnAndItsStripOpensTheSecond)
{
    auto session = start_launcher();
    ASSERT_TRUE(session.has_value()) << session.error().message;
    ASSERT_NO_FATAL_FAILURE(sign_in_with_the_install(*session));

    // The set page asks for its arenas' lead pictures; the page's script draws it again as they come, until both
    // chapters have their start pictures in the strip.
    open(*session, "/dashboard/sets/" + pair_set);
    ASSERT_TRUE(session->wait_for_element(".showcase-hero figure[data-showcase]", 60s).has_value())
        << diagnostics();
    ASSERT_TRUE(wait_for_yes(*session,
                             "const pictures = Array.from(document.querySelectorAll('.showcase__strip--chapters img'));"
                             "return pictures.length === 2 && pictures.every((p) => p.complete && p.naturalWidth > 0)"
                             " ? 'yes' : 'no';",
                             600s))
        << script_text(*session, "return document.querySelector('main').innerText;") << "\n"
        << index_text() << diagnostics();
    EXPECT_EQ(script_text(*session, "const p = document.querySelector('img[data-showcase-picture]');"
                                    "return p ? p.getAttribute('src').split('/')[3] : '';"),
              first.id);
    bring_into_view(*session, ".showcase__strip--chapters");
    shot(*session, "4-set-viewer");

    // The stage plays the chapters one after another: the strip's mark, the caption and the row played follow it
    // on to the second arena.
    ASSERT_TRUE(wait_for_yes(*session,
                             "const mark = document.querySelector('.showcase__strip--chapters a[aria-current=true]');"
                             "const row = document.querySelector('li.row-playing');"
                             "return mark && mark.getAttribute('href') === '?view=" + second.id + "' && row &&"
                             " row.dataset.arena === '" + second.id + "' && document.querySelector("
                             "'.showcase-hero .showcase__caption').innerText.includes('Arena 2 of 2') ? 'yes' : 'no';",
                             60s))
        << diagnostics();

    // Paused by the player, the stage stays where the strip's second chapter opens it: the second arena's start
    // picture, marked in the strip, not the first chapter the playing would start from.
    press(*session, "[data-showcase-toggle]");
    click(*session, ".showcase__strip--chapters li:nth-child(2) a");
    ASSERT_TRUE(wait_for_yes(*session,
                             "const p = document.querySelector('img[data-showcase-picture]');"
                             "return location.search === '?view=" + second.id + "' && p &&"
                             " p.getAttribute('src').split('/')[3] === '" + second.id +
                                 "' && p.complete && p.naturalWidth > 0 ? 'yes' : 'no';",
                             60s))
        << diagnostics();
    ASSERT_TRUE(wait_for_yes(*session,
                             "const play = document.querySelector('[data-showcase-play]');"
                             "return play && !play.hidden ? 'yes' : 'no';",
                             60s))
        << diagnostics();
    EXPECT_EQ(script_text(*session, "return document.querySelector('.showcase__strip--chapters a[aria-current=true]')"
                                    "?.getAttribute('href') ?? '';"),
              "?view=" + second.id);
    EXPECT_EQ(script_text(*session, "return document.querySelector('.showcase-hero .showcase__caption').innerText"
                                    ".includes('Arena 2 of 2') ? 'yes' : 'no';"),
              "yes");
    bring_into_view(*session, ".showcase__strip--chapters");
    shot(*session, "5-set-second-chapter");
}

} // namespace
