#pragma once
// A page server over a copy of the stand-in's fixtures whose every free text is led by Arabic or by a Latin word, in
// turns (test-support/right_to_left_texts.h), in English: for the tests of the direction the pages give the
// service's texts.
#include "core/launcher/tests/page_server.h"

#include "base/tests/temp_folder.h"
#include "test-support/right_to_left_texts.h"

#include <filesystem>
#include <utility>

namespace test {

class RightToLeftPages {
public:
    RightToLeftPages() : server_(fixture_options(temp_.path() / "fixtures"))
    {
        state::set_locale(server_.state(), "en");
    }

    PageServer& server() { return server_; }

private:
    static PageServerOptions fixture_options(const std::filesystem::path& fixtures)
    {
        test_support::right_to_left_texts::write_right_to_left_fixtures(DEVAPI_FIXTURES_DIR, fixtures);
        PageServerOptions options{nullptr, put_off_setup()};
        options.fixtures = fixtures;
        return options;
    }

    base::testing::TempFolder temp_{"right-to-left-texts"};
    PageServer server_;
};

} // namespace test
