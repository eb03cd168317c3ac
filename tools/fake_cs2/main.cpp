// fake_cs2: the stand-in of the CS2 dedicated server ("-dedicated ... -port N +exec tolvo_rcon.cfg +map <map>", run
// in the game folder) and of the game client ("+connect host:port"). "fake_cs2 make-install <steam folder>" writes
// a fake CS2 install inside a fake Steam library whose game programs start this program; "fake_cs2 serve-feed
// <folder>" publishes an add-ons release there and serves it (see feed_server.h).
#include "tools/fake_cs2/feed_server.h"
#include "tools/fake_cs2/install.h"
#include "tools/fake_cs2/server.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    std::vector<std::string> arguments(argv + 1, argv + argc);
    if (!arguments.empty() && arguments.front() == "make-install") {
        if (arguments.size() != 2) {
            std::cerr << "usage: fake_cs2 make-install <steam folder>\n";
            return 2;
        }
        auto root = fake_cs2::make_steam_library(arguments[1], fake_cs2::this_program());
        if (!root) {
            std::cerr << "fake_cs2: " << root.error().to_string() << "\n";
            return 1;
        }
        std::cout << root->string() << "\n";
        return 0;
    }
    if (!arguments.empty() && arguments.front() == "serve-feed") {
        if (arguments.size() != 2) {
            std::cerr << "usage: fake_cs2 serve-feed <folder>\n";
            return 2;
        }
        return fake_cs2::serve_feed(arguments[1]);
    }
    std::string error;
    auto options = fake_cs2::parse_options(arguments, error);
    if (!options) {
        std::cerr << "fake_cs2: " << error << "\n";
        return 2;
    }
    if (options->connect && !options->dedicated)
        return fake_cs2::run_client(*options);
    return fake_cs2::run_dedicated(*options);
}
