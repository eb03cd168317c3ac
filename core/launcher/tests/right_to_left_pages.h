#pragma once
// A page server over a copy of the stand-in's fixtures whose every free text is led by Arabic or by a Latin word, in
// turns (test-support/right_to_left_texts.h), and over a match library whose demos' file and map names are, in
// English: for the tests of the direction the pages give texts from outside.
#include "core/launcher/tests/page_server.h"
#include "core/matches/bench/made_library.h"
#include "core/matches/library.h"

#include "base/tests/temp_folder.h"
#include "test-support/right_to_left_texts.h"

#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>

namespace test {

class RightToLeftPages {
public:
    RightToLeftPages() : server_(fixture_options(temp_.path()))
    {
        state::set_locale(server_.state(), "en");
    }

    PageServer& server() { return server_; }

private:
    static PageServerOptions fixture_options(const std::filesystem::path& folder)
    {
        namespace texts = test_support::right_to_left_texts;
        texts::write_right_to_left_fixtures(DEVAPI_FIXTURES_DIR, folder / "fixtures");
        PageServerOptions options{nullptr, put_off_setup()};
        options.fixtures = folder / "fixtures";
        // Two matches read before, one of a demo whose file and map are named in Arabic, one in a Latin word first.
        const auto library = folder / "matches";
        matches::Index index = matches::bench::library_of(2, library, matches::bench::stand_in_player);
        index.matches[0].name = std::string(texts::arabic_led.substr(0, 43)) + ".dem";
        index.matches[0].map = "de_" + std::string(texts::arabic_led.substr(0, 10));
        index.matches[1].name = std::string(texts::latin_led) + ".dem";
        index.matches[1].map = "de_" + std::string(texts::latin_led.substr(0, 5));
        if (!matches::save_index(library, index).has_value())
            throw std::runtime_error("the match library could not be written");
        options.matches = matches::open_library(library, std::make_shared<matches::NoDemoReader>(),
                                                std::make_shared<matches::NoReplayFolders>());
        return options;
    }

    base::testing::TempFolder temp_{"right-to-left-texts"};
    PageServer server_;
};

} // namespace test
