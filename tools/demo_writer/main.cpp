// Writes one synthetic demo: marrowfin_demo_writer <shape> <file>, or marrowfin_demo_writer long <MiB> <file>. The
// shapes "tables", "values", "classes" and "entities" are the demos whose few bytes ask for far more memory (hostile.h).
#include "tools/demo_writer/shapes.h"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    std::vector<std::uint8_t> bytes;
    std::string file;
    if (argc == 4 && std::string(argv[1]) == "long") {
        bytes = demo_writer::long_match(static_cast<std::size_t>(std::strtoul(argv[2], nullptr, 10)));
        file = argv[3];
    } else if (argc == 3) {
        bytes = demo_writer::shape(argv[1]);
        file = argv[2];
    }
    if (bytes.empty()) {
        std::cerr << "usage: marrowfin_demo_writer warmup|match|pauses|takeover|grenades|bomb|tiny <file>\n"
                     "       marrowfin_demo_writer tables|values|classes|entities <file>\n"
                     "       marrowfin_demo_writer long <MiB> <file>\n";
        return 2;
    }
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        std::cerr << "marrowfin_demo_writer: could not write " << file << "\n";
        return 1;
    }
    return 0;
}
