#pragma once
// The showcase's per-session bookkeeping, behind its `registry` lock: which arenas a session obtained a document
// for, which the service refused, does not have or answered unreadably, which entry tasks run, the revisions pages asked for, the
// revisions whose document could not be used, and up to sixteen kept documents held in memory.
#include "base/sha256.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>

namespace showcase {

struct KeptDocument;

using SessionDigest = base::Sha256Digest;

struct Registry {
    std::map<SessionDigest, std::set<std::string>> readable;
    std::set<std::pair<SessionDigest, std::string>> gone;
    std::set<std::pair<SessionDigest, std::string>> unreadable; // the service's answer could not be read
    std::set<std::pair<SessionDigest, std::string>> in_flight;
    std::set<SessionDigest> refused;
    std::set<std::string> keeping;
    std::map<std::string, std::int32_t> asked_revision;
    std::map<std::string, std::chrono::steady_clock::time_point> retry_after;
    std::set<std::pair<std::string, std::int32_t>> rejected;
    std::map<std::string, std::shared_ptr<const KeptDocument>> documents; // at most 16
};

} // namespace showcase
