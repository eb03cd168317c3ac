#include "cs2-assets/vdf.h"

#include "cs2-assets/text_util.h"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace {

using assets::VdfNode;

enum class Kind { Text, Open, Close };

struct Token {
    Kind kind;
    std::string text;
};

// The code point at `at` and its length in bytes; a byte that starts no sequence counts as itself.
std::pair<std::uint32_t, std::size_t> code_point(std::string_view text, std::size_t at)
{
    auto byte = static_cast<unsigned char>(text[at]);
    std::size_t length = byte < 0x80 ? 1 : byte >= 0xf0 ? 4 : byte >= 0xe0 ? 3 : byte >= 0xc0 ? 2 : 1;
    if (at + length > text.size())
        return {byte, 1};
    std::uint32_t value = length == 1 ? byte : byte & (0xff >> (length + 1));
    for (std::size_t i = 1; i < length; ++i)
        value = (value << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3f);
    return {value, length};
}

std::vector<Token> tokenize(std::string_view text)
{
    std::vector<Token> tokens;
    std::size_t at = 0;
    while (at < text.size()) {
        auto [c, length] = code_point(text, at);
        if (assets::is_unicode_space(c)) {
            at += length;
        } else if (c == '"') {
            std::string token;
            ++at;
            while (at < text.size() && text[at] != '"') {
                // Only \" and \\ are escapes; any other backslash stays, with what follows it.
                if (text[at] == '\\' && at + 1 < text.size() && (text[at + 1] == '"' || text[at + 1] == '\\'))
                    ++at;
                token += text[at++];
            }
            ++at;
            tokens.push_back({Kind::Text, std::move(token)});
        } else if (c == '{' || c == '}') {
            tokens.push_back({c == '{' ? Kind::Open : Kind::Close, {}});
            ++at;
        } else {
            std::size_t start = at;
            while (at < text.size()) {
                auto [d, size] = code_point(text, at);
                if (assets::is_unicode_space(d) || d == '"' || d == '{' || d == '}')
                    break;
                at += size;
            }
            std::string_view token = text.substr(start, at - start);
            if (token.size() >= 2 && token.starts_with("//")) {
                // A comment runs to the end of its line; a token that stopped at the line feed has reached it.
                if (at < text.size() && text[at] != '\n') {
                    auto end = text.find('\n', at);
                    at = end == std::string_view::npos ? text.size() : end + 1;
                } else if (at < text.size()) {
                    ++at;
                }
                continue;
            }
            tokens.push_back({Kind::Text, std::string(token)});
        }
    }
    return tokens;
}

// Skips an object whose open token was just read, up to and including its matching close token.
void skip_object(const std::vector<Token>& tokens, std::size_t& at)
{
    int open = 1;
    while (at < tokens.size() && open > 0) {
        if (tokens[at].kind == Kind::Open)
            ++open;
        else if (tokens[at].kind == Kind::Close)
            --open;
        ++at;
    }
}

std::vector<VdfNode> build_vdf_tree(const std::vector<Token>& tokens, std::size_t& at, int depth, bool& ended)
{
    std::vector<VdfNode> nodes;
    while (at < tokens.size()) {
        const Token& token = tokens[at];
        if (token.kind == Kind::Close) {
            ++at;
            return nodes;
        }
        ++at;
        if (token.kind == Kind::Open)
            continue;
        if (at >= tokens.size()) {
            ended = true;
            return nodes;
        }
        const Token& value = tokens[at];
        if (value.kind == Kind::Close)
            return nodes; // the key is dropped; its close token ends this object and the one around it
        ++at;
        if (value.kind == Kind::Text) {
            nodes.push_back({token.text, value.text});
        } else if (depth >= assets::vdf_max_depth) {
            skip_object(tokens, at);
        } else {
            auto children = build_vdf_tree(tokens, at, depth + 1, ended);
            nodes.push_back({token.text, std::move(children)});
            if (ended)
                return nodes;
        }
    }
    ended = true;
    return nodes;
}

bool equal_ascii_case(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] + 32) : a[i];
        char y = b[i] >= 'A' && b[i] <= 'Z' ? static_cast<char>(b[i] + 32) : b[i];
        if (x != y)
            return false;
    }
    return true;
}

} // namespace

std::vector<VdfNode> assets::parse_vdf(std::string_view text)
{
    auto tokens = tokenize(text);
    std::size_t at = 0;
    bool ended = false;
    return build_vdf_tree(tokens, at, 0, ended);
}

const VdfNode* assets::find_vdf_node(const std::vector<VdfNode>& nodes, std::string_view key)
{
    for (const auto& node : nodes)
        if (equal_ascii_case(node.key, key))
            return &node;
    return nullptr;
}
