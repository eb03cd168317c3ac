// marrowfin_release_storage: publishes the arena editor program it is given as the editor feed of a release storage
// on 127.0.0.1 and serves it until it is stopped. Into the folder it writes a throw-away minisign key (made by the
// minisign program), "files/editor.tar.gz" (the program as the archive's one member, under the name the launcher
// starts), its signature and "editor/staging/latest.json" naming both for this build's platform. On standard output
// it prints the feed's address, then the public key as the launcher takes it (base64 of the key file), one a line.
// Faults given with --fault (as the replay host stand-in takes them) meet the requests in order, so that a storage
// that refuses, stalls or cuts an archive off can be met.
#include "tools/replay_host/server.h"

#include "platform/app_identity.h"
#include "platform/process.h"

#include "base/base64.h"
#include "base/file.h"

#include <CLI/CLI.hpp>

#include <archive.h>
#include <archive_entry.h>

#include <csignal>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The most read of the program to publish (as large as the updater downloads) and of a key or signature file.
constexpr std::uintmax_t program_limit = std::uintmax_t{1} << 30;
constexpr std::uintmax_t text_file_limit = std::uintmax_t{1} << 20;

void run_minisign(const std::vector<std::string>& args)
{
    auto process = platform::Process::start("/usr/bin/env", {.args = [&] {
                                                                 std::vector<std::string> all = {"minisign"};
                                                                 all.insert(all.end(), args.begin(), args.end());
                                                                 return all;
                                                             }(),
                                                             .stdin_mode = platform::Stdio::null,
                                                             .stdout_mode = platform::Stdio::null});
    if (!process)
        throw std::runtime_error("minisign could not be started: " + process.error().to_string());
    auto status = process->wait();
    if (!status || !status->success())
        throw std::runtime_error("minisign failed");
}

void write_archive(const fs::path& file, const fs::path& program)
{
    auto bytes = base::read_file(program, program_limit);
    if (!bytes)
        throw std::runtime_error(bytes.error().to_string());
    archive* out = archive_write_new();
    archive_write_add_filter_gzip(out);
    archive_write_set_format_pax_restricted(out);
    if (archive_write_open_filename(out, file.c_str()) != ARCHIVE_OK) {
        archive_write_free(out);
        throw std::runtime_error("the editor archive could not be opened");
    }
    archive_entry* entry = archive_entry_new();
    archive_entry_set_pathname(entry, std::string(platform::identity::editor_program).c_str());
    archive_entry_set_filetype(entry, AE_IFREG);
    archive_entry_set_perm(entry, 0755);
    archive_entry_set_size(entry, static_cast<la_int64_t>(bytes->size()));
    bool ok = archive_write_header(out, entry) == ARCHIVE_OK &&
              archive_write_data(out, bytes->data(), bytes->size()) == static_cast<la_ssize_t>(bytes->size());
    archive_entry_free(entry);
    ok = archive_write_close(out) == ARCHIVE_OK && ok;
    archive_write_free(out);
    if (!ok)
        throw std::runtime_error("the editor archive could not be written");
}

void write_text(const fs::path& file, const std::string& text)
{
    fs::create_directories(file.parent_path());
    if (auto written = base::write_file_atomic(file, text, "." + file.filename().string() + ".tmp"); !written)
        throw std::runtime_error(written.error().to_string());
}

std::string read_text(const fs::path& file)
{
    auto text = base::read_file(file, text_file_limit);
    if (!text)
        throw std::runtime_error(text.error().to_string());
    return *text;
}

} // namespace

int main(int argc, char** argv)
{
    CLI::App app{"The loopback stand-in of the release storage, serving the editor feed"};
    std::uint16_t port = 0;
    std::string folder;
    std::string editor;
    std::string version = "0.1.0-dev";
    app.add_option("--port", port, "port on 127.0.0.1 (0: any free port)");
    app.add_option("--folder", folder, "folder the release is written to")->required();
    app.add_option("--editor", editor, "the editor program to publish")->required();
    app.add_option("--version", version, "the version the feed names")->capture_default_str();
    std::vector<std::string> faults;
    app.add_option("--fault", faults, "a fault for the next request: cut:<bytes>, stall_body:<bytes>:<ms>, "
                                      "stall_head:<ms>, status:<code> [@<path>]");
    CLI11_PARSE(app, argc, argv);

    // Blocked before the server's threads start, so that they inherit the mask and only sigwait takes the signals.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    replay_host::Server server;
    if (auto injected = server.inject_all(faults); !injected) {
        std::cerr << "release_storage: " << injected.error() << "\n";
        return 2;
    }
    std::string feed_path = "/editor/staging/latest.json";
    std::string archive_path = "/files/editor.tar.gz";
    std::string public_key;
    try {
        fs::path root = fs::absolute(folder);
        fs::create_directories(root / "files");
        run_minisign({"-G", "-W", "-f", "-p", (root / "release.pub").string(), "-s", (root / "release.key").string()});
        public_key = base::base64_encode(read_text(root / "release.pub"));
        fs::path archive = root / "files" / "editor.tar.gz";
        write_archive(archive, editor);
        fs::path signature = root / "files" / "editor.tar.gz.minisig";
        run_minisign({"-S", "-s", (root / "release.key").string(), "-m", archive.string(), "-x", signature.string(),
                      "-t", "editor " + version});
        server.add_demo_file(archive_path, archive);
        // The feed names the archive at the address the server listens on, known once it does.
        auto started = server.start(port);
        if (!started)
            throw std::runtime_error(started.error());
        port = *started;
        std::string origin = "http://127.0.0.1:" + std::to_string(port);
        std::string feed = R"({"version":")" + version + R"(","platforms":{"linux-x86_64":{"url":")" + origin +
                           archive_path + R"(","signature":")" + base::base64_encode(read_text(signature)) + "\"}}}";
        write_text(root / "editor" / "staging" / "latest.json", feed);
        server.add_demo(feed_path, feed);
        // Release storage is a plain file host: no validators, no ranges; the launcher asks for neither.
        server.serve_plain(feed_path);
        server.serve_plain(archive_path);
        std::cout << origin << feed_path << "\n" << public_key << std::endl;
    } catch (const std::exception& error) {
        std::cerr << "release_storage: " << error.what() << "\n";
        return 1;
    }

    int received = 0;
    sigwait(&signals, &received);
    server.stop();
    return 0;
}
