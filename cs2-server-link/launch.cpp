/*
 * Turns a server address and password as typed into a Steam link or a console command, and builds
 * and starts the system commands that open such a link. console_connect builds on steam_url, so
 * both refuse the same hosts. open_command and crossover_launch only describe a command;
 * spawn_detached runs one. detect_crossover asks its questions through FileQueries, so the search
 * itself never touches the disk directly. make_password draws from a caller's random source, and
 * masked_command_line passes its joined line through mask_secret.
 */
#include "cs2-server-link/launch.h"

#include "base/white_space.h"

#include <fmt/format.h>

#include <array>
#include <cerrno>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

// POSIX leaves this declaration to the program; spawn_detached hands it on so that the child
// inherits this process's environment.
extern char** environ;

namespace launch = server_link::launch;

namespace {

// Upper case without I and O, lower case without l, digits 2 to 9: nothing that reads as another character.
constexpr std::string_view password_alphabet = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789";
// make_password relies on this size: its modulus 57 and its cut-off 228 must change together with
// the alphabet.
static_assert(password_alphabet.size() == 57);

// Plain range checks, since std::isalnum depends on the locale and is undefined for a negative
// char.
bool is_ascii_alnum(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool is_control(char32_t c)
{
    return c < 0x20 || (c >= 0x7f && c <= 0x9f);
}

// The code points of UTF-8 text; a byte that starts no valid sequence counts as itself.
std::vector<char32_t> code_points(std::string_view text)
{
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < text.size();) {
        auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = lead < 0x80 ? 1 : lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : lead >= 0xc0 ? 2 : 1;
        // A sequence cut off by the end of the text is read as a single byte, which keeps text[i +
        // k] below within bounds.
        if (i + length > text.size())
            length = 1;
        // The shift drops the length bits of the lead byte. For C3 A9 the length is 2 and the mask
        // 0x1f, leaving 3; then (3 << 6) | 0x29 gives 0xE9.
        char32_t value = length == 1 ? lead : lead & (0x7f >> length);
        for (std::size_t k = 1; k < length; ++k)
            value = (value << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3f);
        out.push_back(value);
        i += length;
    }
    return out;
}

} // namespace

base::Result<std::string, launch::BadAddress> launch::steam_url(std::string_view host, std::uint16_t port)
{
    auto trimmed = base::trim_white_space(host);
    std::string name = trimmed.empty() || trimmed == "localhost" ? std::string("127.0.0.1") : std::string(trimmed);
    bool usable = !name.empty() && name.size() <= 253 && name.front() != '-';
    for (char c : name)
        usable = usable && (is_ascii_alnum(c) || c == '.' || c == '-');
    if (!usable)
        return base::unexpected(BadAddress { std::string(trimmed) });
    return fmt::format("steam://connect/{}:{}", name, port);
}

base::Result<std::string, launch::ConnectError> launch::console_connect(
    std::string_view host, std::uint16_t port, const std::optional<std::string>& password)
{
    auto url = steam_url(host, port);
    if (!url)
        return base::unexpected(ConnectError { url.error() });
    auto command = fmt::format("connect {}", url->substr(std::string_view("steam://connect/").size()));
    if (!password || password->empty())
        return command;
    // The password goes into the command unquoted, so a space or semicolon would end it early.
    // Code points are tested instead of bytes because "À" is C3 80, whose second byte alone would
    // pass for a control character.
    for (char32_t c : code_points(*password))
        if (c == ' ' || c == '"' || c == ';' || is_control(c))
            return base::unexpected(ConnectError { BadPassword {} });
    return fmt::format("password {}; {}", *password, command);
}

base::Result<void, base::IoError> launch::spawn_detached(const LaunchCommand& command)
{
    // The pointers borrow the strings of command, which outlive the spawn call. The list starts
    // with the program's own name and must end with a null pointer.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(command.program.c_str()));
    for (const auto& argument : command.arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawnp searches PATH for a name without a slash and returns the error number itself,
    // so errno is not consulted.
    int status = posix_spawnp(&pid, command.program.c_str(), nullptr, nullptr, argv.data(), environ);
    if (status != 0)
        return base::unexpected(
            base::IoError { "start", command.program, std::error_code(status, std::generic_category()) });
    // Only the child's end is awaited, so it does not stay behind as a zombie; its status is nobody's business.
    std::thread([pid] {
        int ignored = 0;
        // A signal may interrupt the wait before the child has ended; only then is it repeated.
        while (waitpid(pid, &ignored, 0) < 0 && errno == EINTR) { }
    }).detach();
    return {};
}

launch::LaunchCommand launch::open_command(Platform platform, std::string_view target)
{
    const char* program = platform == Platform::Windows ? "explorer.exe" : platform == Platform::Linux ? "xdg-open" : "open";
    return {program, {std::string(target)}};
}

launch::FileQueries launch::disk_queries()
{
    // The overloads with an error_code report file system errors without throwing: a failed check
    // counts as "no file", a failed resolution gives the path back unchanged.
    return {
        [](const std::filesystem::path& path) {
            std::error_code error;
            return std::filesystem::is_regular_file(path, error);
        },
        [](const std::filesystem::path& path) {
            std::error_code error;
            auto resolved = std::filesystem::canonical(path, error);
            return error ? path : resolved;
        },
    };
}

std::optional<launch::CrossOverBottle> launch::detect_crossover(
    const FileQueries& files, const std::filesystem::path& home, const std::filesystem::path& cs2)
{
    // Both paths are resolved before comparing, so a link in either one does not hide that the
    // game lies in a bottle.
    const std::filesystem::path bottles = files.canonical(home / "Library/Application Support/CrossOver/Bottles");
    const std::filesystem::path game = files.canonical(cs2);
    // Compared part by part, so that "Bottles2" is not taken for a folder inside "Bottles".
    auto outer = bottles.begin();
    auto inner = game.begin();
    for (; outer != bottles.end(); ++outer, ++inner)
        if (inner == game.end() || *inner != *outer)
            return std::nullopt;
    // What lies below the bottles folder: for ".../Bottles/Steam/drive_c/Games/cs2" the parts are
    // Steam, drive_c, Games and cs2. At least three are needed, so drive_c alone does not count,
    // and the size test also guards rest[1].
    std::vector<std::filesystem::path> rest(inner, game.end());
    if (rest.size() < 3 || rest[1] != "drive_c")
        return std::nullopt;
    const std::string name = rest[0].string();
    // canonical may hand back an unresolved path, where "." or ".." can still stand; as a name it
    // would point outside a bottle's own folder.
    if (name.empty() || name == "." || name == "..")
        return std::nullopt;
    for (const std::filesystem::path& application :
         {std::filesystem::path("/Applications/CrossOver.app"), home / "Applications/CrossOver.app"})
        if (files.is_file(wine_path(application)))
            return CrossOverBottle{application, name, bottles / name};
    return std::nullopt;
}

std::filesystem::path launch::wine_path(const std::filesystem::path& application)
{
    return application / "Contents/SharedSupport/CrossOver/bin/wine";
}

launch::LaunchCommand launch::crossover_launch(const CrossOverBottle& bottle, std::string_view link)
{
    // Each entry reaches the program as one argument with no shell between, so a bottle name with
    // spaces needs no quotes.
    return {wine_path(bottle.application).string(), {"--bottle", bottle.name, "--start", std::string(link)}};
}

base::Result<std::string, launch::PasswordError> launch::make_password(const RandomSource& random)
{
    std::string password;
    // The bound ends the loop even if the source keeps giving bytes of 228 and above. On average
    // 28.5 of 32 random bytes are usable, so one draw is usually enough.
    for (int draw = 0; draw < 16; ++draw) {
        std::array<std::byte, 32> bytes {};
        auto filled = random(bytes);
        if (!filled)
            return base::unexpected(PasswordError { filled.error() });
        for (auto b : bytes) {
            // Byte 227 gives index 56, the last character; 228 is skipped, because 228 to 255
            // would favour the first 28 characters.
            auto value = std::to_integer<unsigned>(b);
            // 228 = 4 x 57: taking only these keeps every character equally likely.
            if (value < 228 && password.size() < 24)
                password.push_back(password_alphabet[value % 57]);
        }
        if (password.size() == 24)
            return password;
    }
    return base::unexpected(PasswordError { TooFewBytes {} });
}

// Passwords from make_password pass, being 24 ASCII letters and digits.
bool launch::is_plain_token(std::string_view text)
{
    if (text.empty() || text.size() > 64)
        return false;
    for (char c : text)
        if (!is_ascii_alnum(c) && c != '-' && c != '_')
            return false;
    return true;
}

// Stricter than is_plain_token: upper case and "-" are refused.
bool launch::is_map_name(std::string_view text)
{
    if (text.empty() || text.size() > 64)
        return false;
    for (char c : text)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'))
            return false;
    return true;
}

std::string launch::mask_secret(std::string_view text, std::string_view secret)
{
    // An empty secret would be found at position 0 each time without moving on, and the loop would
    // never end.
    if (secret.empty())
        return std::string(text);
    std::string out;
    for (;;) {
        auto found = text.find(secret);
        out += text.substr(0, found);
        if (found == std::string_view::npos)
            return out;
        // The mask has a fixed length, so it does not tell how long the secret is. The search goes
        // on behind the match: "aaa" with secret "aa" becomes "********a".
        out += "********";
        text.remove_prefix(found + secret.size());
    }
}

std::string launch::masked_command_line(
    std::string_view program, const std::vector<std::string>& arguments, std::string_view secret)
{
    std::string line(program);
    for (const auto& argument : arguments) {
        line += ' ';
        // The quotes only make the line readable; quotes inside an argument are not escaped, so
        // the line is not meant for a shell.
        line += argument.find(' ') == std::string::npos ? argument : "\"" + argument + "\"";
    }
    // Masking comes after joining, so a secret inside a longer argument is replaced too.
    return mask_secret(line, secret);
}
