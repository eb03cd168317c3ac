#pragma once
// Keeps the compiled "Motion" of every bot variant in step with the document: each variant is compiled again only
// when something the compile reads changed (its fingerprint), and a compile failure becomes a problem of that
// variant while its stored motion stays.
#include "tolvo-editor/document/offset_max.h"
#include "base/json/value.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace editor::arena {

struct CompileProblem {
    std::string text;
    std::string source;
    std::uint8_t level = 2;
    bool operator==(const CompileProblem&) const = default;
};

struct CompiledVariant {
    std::uint64_t fingerprint = 0;
    std::optional<base::json::Value> motion;
    std::vector<CompileProblem> problems;
};

// By (bot Id, variant Id).
using CompiledMotions = std::map<std::pair<std::string, std::string>, CompiledVariant>;

// The compile key of a variant: the bot's "Pos", "Yaw", "Weapon", "Engage" and "Skill", the variant without any
// "Motion" member, and the scene identity.
std::uint64_t variant_fingerprint(const base::json::Value& bot, const base::json::Value& variant,
                                  std::uint64_t scene_identity);

// Compiles the variants whose fingerprint changed (a stored "Motion" is trusted without a scene until the variant's
// inputs change), drops the entries of variants that are gone, and writes each motion that differs back into its
// variant in the variant's member order. Returns how many variants were compiled.
// `world` is the map's collision scene the compile traces against (none without a map; the identity is then 0).
std::size_t rebuild_motions(CompiledMotions& cache, base::json::Value& arena, std::uint64_t scene_identity,
                            const ::arena::movement::World* world = nullptr);

// What the editor keeps between rebuilds: the cache, and the revision and instant of the last rebuild.
struct DerivedMotions {
    CompiledMotions cache;
    OffsetMaxCache offsets;
    std::uint64_t scene_identity = 0;
    std::optional<std::uint64_t> revision;
    std::optional<double> at_seconds;
};

// The per-frame rule: a rebuild is due when the document's revision or the scene moved since the last one; while
// the pointer is held, at most every 0.25 s.
bool rebuild_due(const DerivedMotions& state, std::uint64_t revision, bool interacting, double now_seconds,
                 std::uint64_t scene_identity = 0);

struct VariantProblem {
    std::string bot;
    std::string variant;
    CompileProblem problem;
};
// The compile problems of the cache, in key order.
std::vector<VariantProblem> compile_problems(const CompiledMotions& cache);

} // namespace editor::arena
