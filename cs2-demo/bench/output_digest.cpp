// Digests of what the reader makes of a fixed set of inputs: every synthetic shape, a long synthetic demo, the demos
// the game recorded in shared/real-demos beside the project, and damaged copies of each (cut at several points,
// bytes flipped, packed with zstd and cut again). One line per input: its name and the digest of the whole Demo, or
// of the error text when the read is refused. A change made for speed must leave every line as it was:
//
//     cs2_demo_bench_output_digest [long MiB=8] > before.txt   (then after the change)   diff before.txt after.txt
//
// With --files first, each input is written to a file and read from there (read_file) instead of from memory
// (read_bytes): its lines must equal those of the read from memory. With --match-files first, each Demo read is
// also converted and written as a match file, and a second line gives the digest of the file's bytes.
#include "cs2-demo/read.h"

#include "replay/convert/convert.h"
#include "replay/store/match_file.h"
#include "tools/demo_writer/shapes.h"

#include <zstd.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// FNV-1a over the fields in a fixed order; each vector's length goes in before its elements.
class Digest {
public:
    void bytes(const void* data, std::size_t size)
    {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i)
            hash_ = (hash_ ^ p[i]) * 0x100000001B3ull;
    }
    void u64(std::uint64_t v) { bytes(&v, sizeof v); }
    void i64(std::int64_t v) { u64(static_cast<std::uint64_t>(v)); }
    void f32(float v) { u64(std::bit_cast<std::uint32_t>(v)); }
    void text(std::string_view v)
    {
        u64(v.size());
        bytes(v.data(), v.size());
    }
    void vec(const cs2_demo::Vec3& v)
    {
        f32(v.x);
        f32(v.y);
        f32(v.z);
    }
    void ref(const cs2_demo::PlayerRef& r) { u64(r ? *r : 0xFFFFFFFFFFull); }
    template <typename Items, typename F> void list(const Items& items, F&& each)
    {
        u64(items.size());
        for (const auto& item : items)
            each(item);
    }
    std::uint64_t value() const { return hash_; }

private:
    std::uint64_t hash_ = 0xCBF29CE484222325ull;
};

std::uint64_t digest_of(const cs2_demo::Demo& demo)
{
    using namespace cs2_demo;
    Digest d;
    d.text(demo.map);
    d.text(demo.server);
    d.list(demo.players, [&](const DemoPlayer& p) {
        d.text(p.name);
        d.u64(p.steam_id);
        d.u64(p.side);
        d.list(p.samples, [&](const PlayerSample& s) {
            d.u64(s.tick);
            d.vec(s.position);
            d.f32(s.yaw);
            d.f32(s.pitch);
            d.f32(s.duck_amount);
            d.u64(s.weapon);
            d.u64(s.health);
            d.u64(s.team);
            d.u64(static_cast<std::uint64_t>(s.airborne) | s.walking << 1 | s.alive << 2 | s.scoped << 3);
        });
        d.list(p.weapon_fires, [&](const DemoShot& s) {
            d.u64(s.tick);
            d.u64(s.weapon);
        });
        d.list(p.jumps, [&](std::uint32_t t) { d.u64(t); });
        d.list(p.states, [&](const PlayerState& s) {
            d.u64(s.tick);
            d.u64(s.money);
            d.u64(s.equipment_value);
            d.u64(s.armor);
            d.bytes(s.grenades.data(), s.grenades.size());
            d.u64(static_cast<std::uint64_t>(s.helmet) | s.defuser << 1 | s.has_bomb << 2 | s.spotted << 3);
        });
        d.list(p.disconnects, [&](const Disconnect& x) {
            d.u64(x.start);
            d.u64(x.end);
        });
    });
    d.list(demo.weapons, [&](const std::string& w) { d.text(w); });
    d.list(demo.rounds, [&](const DemoRound& r) {
        d.u64(r.number);
        d.u64(r.start_tick);
        d.u64(r.freeze_end_tick);
        d.u64(r.end_tick);
        d.u64(r.official_end_tick);
        d.i64(r.t_score);
        d.i64(r.ct_score);
        d.f32(r.round_time);
        d.u64(static_cast<std::uint64_t>(r.end_reason));
        d.u64(r.winner_decided);
        d.u64(r.winner);
    });
    d.list(demo.grenades, [&](const DemoGrenade& g) {
        d.u64(static_cast<std::uint64_t>(g.kind));
        d.ref(g.thrower);
        d.u64(g.throw_tick);
        d.list(g.trajectory, [&](const TrajectoryPoint& t) {
            d.u64(t.tick);
            d.vec(t.position);
        });
        d.list(g.fire_positions, [&](const Vec3& v) { d.vec(v); });
        d.u64(g.detonation.has_value());
        if (g.detonation) {
            d.u64(g.detonation->tick);
            d.vec(g.detonation->position);
        }
        d.i64(g.end_tick ? static_cast<std::int64_t>(*g.end_tick) : -1);
    });
    d.list(demo.kills, [&](const DemoKill& k) {
        d.ref(k.victim);
        d.ref(k.attacker);
        d.ref(k.assister);
        d.text(k.weapon);
        d.u64(k.tick);
        d.u64(static_cast<std::uint64_t>(k.headshot) | k.assisted_by_flash << 1 | k.through_smoke << 2
            | k.penetrated << 3 | k.no_scope << 4 | k.attacker_blind << 5);
    });
    d.list(demo.plants, [&](const DemoPlant& p) {
        d.u64(p.tick);
        d.vec(p.position);
        d.ref(p.planter);
    });
    d.list(demo.hurts, [&](const DemoHurt& h) {
        d.ref(h.victim);
        d.ref(h.attacker);
        d.text(h.weapon);
        d.u64(h.tick);
        d.u64(h.damage);
        d.u64(h.armor_damage);
        d.u64(h.hitgroup);
    });
    d.list(demo.blinds, [&](const DemoBlind& b) {
        d.ref(b.victim);
        d.ref(b.attacker);
        d.u64(b.tick);
        d.f32(b.duration);
    });
    d.list(demo.bomb_events, [&](const DemoBombEvent& b) {
        d.ref(b.player);
        d.u64(b.tick);
        d.vec(b.position);
        d.u64(static_cast<std::uint64_t>(b.kind));
    });
    d.list(demo.team_names, [&](const DemoTeamNames& t) {
        d.u64(t.tick);
        d.text(t.t_name);
        d.text(t.ct_name);
    });
    d.list(demo.pauses, [&](const DemoPause& p) {
        d.u64(p.start_tick);
        d.u64(p.end_tick);
        d.u64(static_cast<std::uint64_t>(p.kind));
        d.u64(p.team);
    });
    d.list(demo.overtimes, [&](const DemoOvertime& o) {
        d.u64(o.tick);
        d.i64(o.number);
    });
    d.list(demo.bot_takeovers, [&](const DemoBotTakeover& b) {
        d.u64(b.controller);
        d.u64(b.bot);
        d.u64(b.start_tick);
        d.u64(b.end_tick);
    });
    d.u64(demo.build.build);
    d.u64(demo.build.patch);
    d.f32(demo.tick_rate);
    d.u64(demo.first_tick);
    d.u64(demo.last_tick);
    d.f32(demo.bomb_timer);
    d.u64(demo.match_start_tick);
    return d.value();
}

// Where --files writes each input before it is read; empty for reads from memory.
fs::path through_file;
// Where --match-files writes the match of each Demo read; empty for none.
fs::path match_file;

base::Result<cs2_demo::Demo, cs2_demo::DemoError> read_input(const std::vector<std::uint8_t>& bytes)
{
    if (through_file.empty())
        return cs2_demo::read_bytes(std::vector<std::uint8_t>(bytes));
    std::ofstream(through_file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return cs2_demo::read_file(through_file);
}

void print(const std::string& name, const std::vector<std::uint8_t>& bytes)
{
    auto read = read_input(bytes);
    if (!read) {
        Digest d;
        d.text(cs2_demo::describe_demo_error(read.error()));
        std::printf("%-40s refused %016llx %s\n", name.c_str(), static_cast<unsigned long long>(d.value()),
            cs2_demo::describe_demo_error(read.error()).c_str());
        return;
    }
    std::size_t samples = 0;
    for (const auto& p : read->players)
        samples += p.samples.size();
    std::printf("%-40s read    %016llx %zu players, %zu samples, %zu rounds\n", name.c_str(),
        static_cast<unsigned long long>(digest_of(*read)), read->players.size(), samples, read->rounds.size());
    if (match_file.empty())
        return;
    std::uint64_t owner = read->players.empty() ? 0 : read->players[0].steam_id;
    auto match = replay::convert::build_match(*read, true, owner, std::nullopt);
    if (!match) {
        std::printf("%-40s match   not converted\n", name.c_str());
        return;
    }
    if (!replay::store::write_match_file(match_file, *match)) {
        std::printf("%-40s match   not written\n", name.c_str());
        return;
    }
    std::ifstream in(match_file, std::ios::binary);
    std::vector<char> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Digest d;
    d.bytes(file.data(), file.size());
    std::printf("%-40s match   %016llx %zu bytes\n", name.c_str(), static_cast<unsigned long long>(d.value()),
        file.size());
}

std::vector<std::uint8_t> zstd_packed(const std::vector<std::uint8_t>& bytes)
{
    std::vector<std::uint8_t> out(ZSTD_compressBound(bytes.size()));
    auto size = ZSTD_compress(out.data(), out.size(), bytes.data(), bytes.size(), 1);
    out.resize(ZSTD_isError(size) ? 0 : size);
    return out;
}

// The input and its damaged copies: cut at an eighth, a third, half and one byte short; a byte flipped at each of
// many places (the header, the send tables' part, then every 24th of the file); zstd-packed, whole and cut in half.
void print_with_copies(const std::string& name, const std::vector<std::uint8_t>& bytes)
{
    print(name, bytes);
    for (auto [label, part] : {std::pair {"cut 1/8", 8}, {"cut 1/3", 3}, {"cut 1/2", 2}})
        print(name + " " + label,
            std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() / part)));
    if (!bytes.empty())
        print(name + " cut last byte", std::vector<std::uint8_t>(bytes.begin(), bytes.end() - 1));
    std::vector<double> places {0.0005, 0.001, 0.002, 0.005, 0.01, 0.02, 0.05, 0.999};
    for (int i = 1; i < 24; ++i)
        places.push_back(i / 24.0);
    for (double at : places) {
        auto copy = bytes;
        if (copy.empty())
            break;
        auto index = std::min(copy.size() - 1, static_cast<std::size_t>(static_cast<double>(copy.size()) * at));
        copy[index] ^= 0x5A;
        char label[64];
        std::snprintf(label, sizeof label, " flip at %.4f", at);
        print(name + label, copy);
    }
    auto packed = zstd_packed(bytes);
    print(name + " zstd", packed);
    print(name + " zstd cut 1/2",
        std::vector<std::uint8_t>(packed.begin(), packed.begin() + static_cast<std::ptrdiff_t>(packed.size() / 2)));
}

std::vector<std::uint8_t> read_all(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

} // namespace

int main(int argc, char** argv)
{
    for (; argc > 1 && std::string_view(argv[1]).starts_with("--"); --argc, ++argv) {
        auto stem = "cs2_demo_digest_" + std::to_string(::getpid());
        if (std::string_view(argv[1]) == "--files")
            through_file = fs::temp_directory_path() / (stem + ".dem");
        else if (std::string_view(argv[1]) == "--match-files")
            match_file = fs::temp_directory_path() / (stem + ".match");
    }
    std::size_t mebibytes = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 8;
    for (const char* shape : {"warmup", "match", "pauses", "takeover", "grenades", "bomb", "tiny"})
        print_with_copies(shape, demo_writer::shape(shape));
    print_with_copies("long " + std::to_string(mebibytes) + " MiB", demo_writer::long_match(mebibytes));

    std::vector<fs::path> real;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(CS2_DEMO_REAL_DEMOS_DIR, error))
        if (entry.path().extension() == ".dem")
            real.push_back(entry.path());
    std::sort(real.begin(), real.end());
    if (real.empty())
        std::printf("real demos: SKIPPED, none in %s\n", CS2_DEMO_REAL_DEMOS_DIR);
    for (const auto& file : real)
        print_with_copies(file.filename().string(), read_all(file));
    if (!through_file.empty())
        fs::remove(through_file);
    if (!match_file.empty())
        fs::remove(match_file);
    return 0;
}
