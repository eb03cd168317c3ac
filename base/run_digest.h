#pragma once
// Digests keyed by a secret drawn once a run, for what a table or a comparison held in memory knows a text by in
// place of the text: bytes from outside cannot be chosen to share another text's digest, as they can for a plain
// mix whose rounds can be undone, and two texts share one by chance about once in 2^128. They mean nothing to
// another run: never written, never sent.
#include "base/byte_view.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace base {

struct RunDigest {
    std::uint64_t low = 0;
    std::uint64_t high = 0;
    bool operator==(const RunDigest&) const = default;
};

// Throws std::runtime_error only when no secret could be drawn for the run (the system's random source failed).
RunDigest run_digest(ByteView bytes);

// Members fed one after another, each text after its length so that neighbours cannot trade bytes, then digested
// whole. Numbers go in as the machine holds them, which one run's digests can. The bytes gather in a buffer the
// thread keeps from one digest to the next (a list or an index digests thousands of members at a visit); a stream
// opened while another holds it (a row digested while an entry is) gathers in a buffer of its own.
class RunDigestStream {
public:
    RunDigestStream() : stream_(take()) { stream_.clear(); }
    ~RunDigestStream()
    {
        if (&stream_ == &kept())
            held() = false;
    }
    RunDigestStream(const RunDigestStream&) = delete;
    RunDigestStream& operator=(const RunDigestStream&) = delete;
    void text(std::string_view text)
    {
        number(text.size());
        stream_.append(text);
    }
    void number(std::uint64_t value) { stream_.append(reinterpret_cast<const char*>(&value), sizeof value); }
    void flag(bool value) { stream_.push_back(value ? '\1' : '\0'); }
    RunDigest finish() const { return run_digest(ByteView(stream_)); }

private:
    static std::string& kept()
    {
        thread_local std::string buffer;
        return buffer;
    }
    static bool& held()
    {
        thread_local bool taken = false;
        return taken;
    }
    std::string& take()
    {
        if (held())
            return own_;
        held() = true;
        return kept();
    }
    std::string own_; // made before stream_, which may name it
    std::string& stream_;
};

// For a table keyed by digests: their low half, already as spread as a hash can be.
struct RunDigestHash {
    std::size_t operator()(const RunDigest& digest) const { return static_cast<std::size_t>(digest.low); }
};

} // namespace base
