// The check of a downloaded demo: bzip2 that unpacks to a CS2 demo within the limit.
#include "core/matches/download/check.h"
#include "core/matches/tests/library_fixture.h"

#include <gtest/gtest.h>

#include <bzlib.h>
#include <dlfcn.h>

#include <atomic>

namespace {

// The decoder start to refuse as the library does when it gets no memory, counted from 1 (0: none).
std::atomic<int> refused_start{0};
std::atomic<int> starts{0};

} // namespace

// The library's own start, but for the one a test refuses.
extern "C" int BZ2_bzDecompressInit(bz_stream* stream, int verbosity, int small)
{
    if (refused_start.load() != 0 && ++starts == refused_start.load())
        return BZ_MEM_ERROR;
    using Start = int (*)(bz_stream*, int, int);
    static const auto real = reinterpret_cast<Start>(::dlsym(RTLD_NEXT, "BZ2_bzDecompressInit"));
    return real(stream, verbosity, small);
}

namespace {

using namespace matches::download;
using matches_test::CapturedLog;
using matches_test::LibraryTest;

std::string bzip2(const std::string& plain)
{
    unsigned int size = static_cast<unsigned int>(plain.size() + plain.size() / 100 + 700);
    std::string packed(size, '\0');
    int status = BZ2_bzBuffToBuffCompress(packed.data(), &size, const_cast<char*>(plain.data()),
                                          static_cast<unsigned int>(plain.size()), 9, 0, 0);
    EXPECT_EQ(status, BZ_OK);
    packed.resize(size);
    return packed;
}

const std::string magic("PBDEMS2\0", 8);

class DownloadCheckTest : public LibraryTest {};

TEST_F(DownloadCheckTest, RefusesEverythingButAPackedCs2Demo)
{
    std::string demo = magic + std::string(200000, 'd');
    std::string packed = bzip2(demo);
    struct Case {
        std::string name;
        std::string bytes;
        std::uint64_t limit;
        std::optional<std::uint64_t> size; // none: damaged
        std::string event;                 // empty: no event
    };
    const Case cases[] = {
        {"good", packed, 1073741824, demo.size(), ""},
        {"exactLimit", packed, demo.size(), demo.size(), ""},
        {"overLimit", packed, demo.size() - 1, std::nullopt,
         "a downloaded demo unpacks to more than any demo holds limit=" + std::to_string(demo.size() - 1)},
        {"notBzip2", demo, 1073741824, std::nullopt, "a downloaded demo does not unpack"},
        {"cutShort", packed.substr(0, packed.size() / 2), 1073741824, std::nullopt, "a downloaded demo does not unpack"},
        {"csgoDemo", bzip2("HL2DEMO\0" + std::string(100, 'x')), 1073741824, std::nullopt,
         "a downloaded file is not a CS2 demo"},
        {"shortPrefix", bzip2("PBDEM"), 1073741824, std::nullopt, ""},
        {"emptyStream", bzip2(""), 1073741824, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CapturedLog log;
        auto path = write_file(root / (c.name + ".dem.bz2"), c.bytes);
        auto checked = check::check_demo(path, c.limit);
        if (c.size) {
            ASSERT_TRUE(checked) << to_string(checked.error());
            EXPECT_EQ(*checked, *c.size);
        } else {
            ASSERT_FALSE(checked);
            EXPECT_EQ(checked.error(), DownloadError(Damaged{}));
        }
        if (c.event.empty())
            EXPECT_TRUE(log.lines().empty());
        else
            EXPECT_EQ(log.count(c.event), 1u) << (log.lines().empty() ? "" : log.lines().front());
    }
    auto missing = check::check_demo(root / "missing.dem.bz2", 10);
    ASSERT_FALSE(missing);
    EXPECT_TRUE(std::holds_alternative<Io>(missing.error()));
}

// A decoder that cannot start, for its first stream or for one that follows, is said as what it is: the memory was
// refused, and the download is not damaged. Its next step failed as "bzip2 error -2" and took the file for a broken one.
TEST_F(DownloadCheckTest, ADecoderThatCannotStartIsOutOfMemory)
{
    const std::string demo = magic + std::string(100000, 'd');
    const auto path = write_file(root / "two.dem.bz2", bzip2(demo) + bzip2(std::string(5000, 'e')));
    for (int refused : {1, 2}) {
        SCOPED_TRACE(refused);
        CapturedLog log;
        starts = 0;
        refused_start = refused;
        auto checked = check::check_demo(path, 1073741824);
        refused_start = 0;
        ASSERT_FALSE(checked);
        EXPECT_EQ(checked.error(), DownloadError(Io{"out of memory"}));
        EXPECT_EQ(log.count("matches.download.check: a downloaded demo could not be unpacked error=out of memory"), 1u)
            << (log.lines().empty() ? "" : log.lines().front());
    }
    auto whole = check::check_demo(path, 1073741824);
    ASSERT_TRUE(whole);
    EXPECT_EQ(*whole, demo.size() + 5000);
}

} // namespace
