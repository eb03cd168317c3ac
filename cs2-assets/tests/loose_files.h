#pragma once
// A loose game folder in a temporary directory, for readers that take their files through the game files.
#include "cs2-assets/game_files.h"
#include "kv3_build.h"
#include "platform/tests/temp_folder.h"
#include "tools/cs2_files/kv3_writer.h"
#include "tools/cs2_files/resource_writer.h"

#include <filesystem>
#include <fstream>
#include <string>

struct LooseFiles {
    platform::testing::TempFolder temp;
    assets::GameFiles files;

    LooseFiles() { files.loose_folders = {temp.path()}; }
    // Writes `bytes` as the compiled resource `name` ("_c" added).
    void add(const std::string& name, const cs2_files::Bytes& bytes)
    {
        auto path = temp.path() / (name + "_c");
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // A resource whose DATA block holds `data`.
    void add_data(const std::string& name, const assets::kv3::Value& data)
    {
        add(name, cs2_files::build_resource({{"DATA", cs2_files::encode_kv3(data, {})}}, 1));
    }
};
