#pragma once
// A render helper started as its own process on the synthetic install, spoken to through its standard streams as
// the launcher does, with pictures read back from its JPEG files.
#include "cs2-render/helper/process/pictures.h"
#include "cs2-render/helper/process/tests/current_rules.h"
#include "cs2-render/helper/protocol.h"

#include "cs2-render/load/tests/synthetic_install.h"

#include "cs2-render/load/map_loader.h"

#include "cs2-assets/discovery.h"
#include "cs2-assets/game_files.h"
#include "cs2-assets/tests/kv3_build.h"
#include "cs2-assets/vpk/package.h"

#include "base/json/parse.h"
#include "base/json/writer.h"

#include "platform/process.h"
#include "platform/tests/temp_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <jpeglib.h>
#include <optional>
#include <poll.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace render::helper::testing {

inline constexpr const char* lavapipe_icd = "/usr/share/vulkan/icd.d/lvp_icd.x86_64.json";

// The synthetic room (1024 units wide, its checker of 128-unit tiles, walls 256 high) with a player spawn in one
// corner looking across at a bot in the other, and a solution walking 0.2 s from the spawn with one kill.
// `bot`: the bot's members after its id; `player`: members the player has before its spawns.
inline std::string synthetic_arena(double seconds = 0.2,
                                   const std::string& bot = R"("Pos":{"X":200,"Y":200,"Z":0},"Yaw":225)",
                                   const std::string& player = "")
{
    std::string frames;
    for (int i = 0; i <= int(seconds * 32) + 1; ++i)
        frames += (i ? "," : "") + std::string(R"({"x":)") + std::to_string(-320 + 2 * i) + R"(,"y":)" +
                  std::to_string(-320 + 2 * i) + R"(,"z":0,"p":0,"w":45})";
    return with_current_rules(R"({"Id":"arena-1","Map":"mf_synthetic","Name":"Synthetic","Format":2,)"
           R"("Player":{)" + player + R"("Spawns":[{"Id":"s1","Pos":{"X":-320,"Y":-320,"Z":0},"Yaw":45}]},)"
           R"("Bots":[{"Id":"b1",)" + bot + R"(}],)"
           R"("Solutions":[{"Id":"sol-1","Seed":4000000000,"Spawn":"s1","Difficulty":"Normal","RulesRevision":"r",)"
           R"("Seconds":)" + std::to_string(seconds) + R"(,"Recording":{"Rate":32,"Frames":[)" + frames +
           R"(]},"Kills":[{"T":0.1,"Bot":"b1"}]}]})");
}

// The agent path a bot of the synthetic install may name: the synthetic character under an agent's folder.
inline constexpr const char* synthetic_agent = "agents/models/synthetic/agent.vmdl";

// The synthetic install with its character also stored as `synthetic_agent`, so that an arena's bot can show it.
inline void write_helper_install(const std::filesystem::path& root)
{
    render::load::testing::InstallOptions options;
    options.copies = {{std::string(cs2_files::SyntheticNames::character_model) + "_c", std::string(synthetic_agent) + "_c"}};
    render::load::testing::write_synthetic_install(root, options);
}

// A one-bone box model on the synthetic character's skeleton, in the character's red.
inline cs2_files::Bytes box_model(std::array<float, 3> low, std::array<float, 3> high)
{
    using namespace kv3_build;
    using Names = cs2_files::SyntheticNames;
    cs2_files::MeshSpec mesh;
    auto box = cs2_files::box_draw(low, high, 1, Names::agent_material);
    box.blend_indices.assign(box.positions.size(), {0, 0, 0, 0});
    box.blend_weights.assign(box.positions.size(), {255, 0, 0, 0});
    mesh.draws.push_back(std::move(box));
    auto three = [](double a, double b, double c) { return arr({real(a), real(b), real(c)}); };
    return cs2_files::model_resource(
        mesh, obj({{"m_modelSkeleton", obj({{"m_boneName", arr({text("pelvis")})},
                                            {"m_nParent", arr({num(-1)})},
                                            {"m_bonePosParent", arr({three(0, 0, 0)})},
                                            {"m_boneRotParent", arr({arr({real(0), real(0), real(0), real(1)})})},
                                            {"m_boneScaleParent", arr({real(1)})}})},
                   {"m_remappingTable", arr({num(0)})},
                   {"m_remappingTableStarts", arr({num(0)})},
                   {"m_vecNmSkeletonRefs", arr({text(Names::skeleton)})}}));
}

// A JSON text as a value; a text that does not read fails the test.
inline base::json::Value json_value(std::string_view text)
{
    auto doc = base::json::parse(text);
    EXPECT_TRUE(doc);
    auto value = base::json::read_json_value(doc->root());
    EXPECT_TRUE(value);
    return *value;
}

// The game files of the synthetic map of the install at `root`, over the cache's archives.
inline std::shared_ptr<const assets::GameFiles> synthetic_game_files(const std::filesystem::path& root,
                                                                     render::load::ArchiveCache& cache)
{
    auto archives = cache.game_archives(root);
    EXPECT_TRUE(archives) << archives.error();
    if (!archives)
        return nullptr;
    const std::filesystem::path game = assets::game_folder(root);
    auto package = assets::vpk::open_package(*assets::game_map_package_path(game, "mf_synthetic"));
    EXPECT_TRUE(package);
    if (!package)
        return nullptr;
    auto files = assets::open_game_files(game, "mf_synthetic", *package, *archives);
    EXPECT_TRUE(files);
    if (!files)
        return nullptr;
    return std::make_shared<const assets::GameFiles>(std::move(*files));
}

struct Rgb {
    int r = 0, g = 0, b = 0;
};

struct Decoded {
    std::uint32_t width = 0, height = 0;
    std::vector<std::uint8_t> rgb;
    Rgb at(std::uint32_t x, std::uint32_t y) const
    {
        const std::size_t i = (std::size_t(y) * width + x) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
};

// A job as the launcher writes it: one compact object of the eight members in their order, "zeduva" null when
// the job has none.
inline std::string job_text(const Job& job)
{
    static constexpr const char* parts[] = {"poster", "lead", "all"};
    base::json::Writer w;
    w.begin_object().key("job").integer(job.job).key("install").string(job.install);
    w.key("document").string(job.document).key("zeduva");
    if (job.zeduva)
        w.string(*job.zeduva);
    else
        w.null();
    w.key("part").string(parts[static_cast<std::size_t>(job.part)]).key("out").string(job.out);
    w.key("scratch").string(job.scratch).key("texture").integer(job.texture).end_object();
    auto text = std::move(w).finish();
    EXPECT_TRUE(text) << "a job line of valid text";
    return text ? *text : std::string();
}

inline std::optional<Decoded> read_jpeg(const std::filesystem::path& file)
{
    std::FILE* f = std::fopen(file.c_str(), "rb");
    if (!f)
        return std::nullopt;
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, f);
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    Decoded d{info.output_width, info.output_height, {}};
    d.rgb.resize(std::size_t(d.width) * d.height * 3);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = d.rgb.data() + std::size_t(info.output_scanline) * d.width * 3;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    std::fclose(f);
    return d;
}

class HelperRun {
public:
    explicit HelperRun(bool software_allowed = true)
    {
        platform::ProcessOptions options;
        options.stdin_mode = platform::Stdio::pipe;
        options.stdout_mode = platform::Stdio::pipe;
        options.stderr_mode = platform::Stdio::pipe;
        options.env = {{"VK_ICD_FILENAMES", lavapipe_icd},
                       {"VK_DRIVER_FILES", lavapipe_icd},
                       {"MARROWFIN_GPU_SOFTWARE", software_allowed ? std::optional<std::string>("1") : std::nullopt},
                       {"MARROWFIN_GPU_VALIDATION", "1"},
                       {"TOLVO_RENDER_LOG", std::nullopt}};
        auto started = platform::Process::start(RENDER_HELPER_PROGRAM, options);
        if (!started) {
            ADD_FAILURE() << started.error().to_string();
            return;
        }
        process_.emplace(std::move(*started));
        errors_ = std::thread([fd = process_->stderr_pipe().get(), this] {
            char buffer[4096];
            ssize_t n;
            while ((n = ::read(fd, buffer, sizeof buffer)) > 0)
                error_text_.append(buffer, std::size_t(n));
        });
    }
    ~HelperRun()
    {
        if (process_) {
            process_->stdin_pipe() = platform::UniqueFd();
            (void)process_->wait_for(std::chrono::seconds(10));
        }
        if (errors_.joinable())
            errors_.join();
    }
    HelperRun(const HelperRun&) = delete;
    HelperRun& operator=(const HelperRun&) = delete;

    void write(const std::string& line)
    {
        const std::string text = line + "\n";
        const ssize_t written = ::write(process_->stdin_pipe().get(), text.data(), text.size());
        ASSERT_EQ(written, ssize_t(text.size())) << std::strerror(errno);
    }

    // The next output line; none when the helper closed its output or wrote nothing for `limit`.
    std::optional<std::string> next(std::chrono::seconds limit = std::chrono::seconds(240))
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        for (;;) {
            if (auto end = pending_.find('\n'); end != std::string::npos) {
                std::string line = pending_.substr(0, end);
                pending_.erase(0, end + 1);
                return line;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                                    std::chrono::steady_clock::now());
            if (left.count() <= 0)
                return std::nullopt;
            pollfd p{process_->stdout_pipe().get(), POLLIN, 0};
            if (::poll(&p, 1, int(left.count())) <= 0)
                return std::nullopt;
            char buffer[65536];
            const ssize_t n = ::read(p.fd, buffer, sizeof buffer);
            if (n <= 0)
                return std::nullopt;
            pending_.append(buffer, std::size_t(n));
        }
    }

    // The lines of job `id` up to and including its end line (done, cancelled or failed).
    std::vector<std::string> until_end(std::uint64_t id)
    {
        const std::string head = "{\"job\":" + std::to_string(id) + ",";
        std::vector<std::string> lines;
        while (auto line = next()) {
            lines.push_back(*line);
            if (line->starts_with(head + "\"done\"") || line->starts_with(head + "\"cancelled\"") ||
                line->starts_with(head + "\"failed\""))
                return lines;
        }
        ADD_FAILURE() << "job " << id << " did not end";
        return lines;
    }

    // Closes the helper's input; its exit code.
    std::optional<int> finish()
    {
        process_->stdin_pipe() = platform::UniqueFd();
        auto status = process_->wait_for(std::chrono::seconds(30));
        if (!status || !*status)
            return std::nullopt;
        auto code = (*status)->code();
        process_.reset();
        if (errors_.joinable())
            errors_.join();
        return code;
    }
    const std::string& errors() const { return error_text_; }
    // Closes the end of the helper's output that this side reads, as a launcher that stopped listening does.
    void close_output() { process_->stdout_pipe() = platform::UniqueFd(); }
    // How the helper ended, when it ended within `limit`.
    std::optional<std::string> ended_within(std::chrono::milliseconds limit)
    {
        auto status = process_->wait_for(limit);
        if (!status || !*status)
            return std::nullopt;
        return (*status)->to_string();
    }

private:
    std::optional<platform::Process> process_;
    std::string pending_;
    std::thread errors_;
    std::string error_text_; // written by the errors thread; read after it has ended
};

} // namespace render::helper::testing
