#include "cs2-assets/vdf.h"

#include "cs2-assets/text_util.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>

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

// The tokens of a text one at a time, with one of look-ahead: only the token read ahead and the nodes kept take
// memory, never a list of every token of the text.
class Tokens {
public:
    explicit Tokens(std::string_view text) : text_(text) {}

    // The next token without taking it; null at the end of the text.
    const Token* peek()
    {
        if (!ahead_)
            ahead_ = read();
        return ahead_ ? &*ahead_ : nullptr;
    }

    std::optional<Token> take()
    {
        peek();
        return std::exchange(ahead_, std::nullopt);
    }

private:
    std::optional<Token> read()
    {
        while (at_ < text_.size()) {
            auto [c, length] = code_point(text_, at_);
            if (assets::is_unicode_space(c)) {
                at_ += length;
            } else if (c == '"') {
                return Token{Kind::Text, quoted()};
            } else if (c == '{' || c == '}') {
                ++at_;
                return Token{c == '{' ? Kind::Open : Kind::Close, {}};
            } else if (auto bare = bare_word()) {
                return Token{Kind::Text, std::move(*bare)};
            }
        }
        return std::nullopt;
    }

    // The text between quotes from the opening one at `at_`, up to the closing one or the end of the text.
    std::string quoted()
    {
        const std::size_t start = ++at_;
        std::size_t end = start;
        // Only \" and \\ are escapes; any other backslash stays, with what follows it.
        auto escaped = [&](std::size_t i) {
            return text_[i] == '\\' && i + 1 < text_.size() && (text_[i + 1] == '"' || text_[i + 1] == '\\');
        };
        while (end < text_.size() && text_[end] != '"')
            end += escaped(end) ? 2 : 1;
        std::string token;
        // Escapes only shorten it: the room is made once, never more than the quoted bytes.
        token.reserve(end - start);
        for (std::size_t i = start; i < end; ++i) {
            if (escaped(i))
                ++i;
            token += text_[i];
        }
        at_ = end + 1;
        return token;
    }

    // A word without quotes from `at_`; nothing when it is a comment, which is skipped to the end of its line.
    std::optional<std::string> bare_word()
    {
        std::size_t start = at_;
        while (at_ < text_.size()) {
            auto [d, size] = code_point(text_, at_);
            if (assets::is_unicode_space(d) || d == '"' || d == '{' || d == '}')
                break;
            at_ += size;
        }
        std::string_view token = text_.substr(start, at_ - start);
        if (token.size() >= 2 && token.starts_with("//")) {
            // A comment runs to the end of its line; a token that stopped at the line feed has reached it.
            if (at_ < text_.size() && text_[at_] != '\n') {
                auto end = text_.find('\n', at_);
                at_ = end == std::string_view::npos ? text_.size() : end + 1;
            } else if (at_ < text_.size()) {
                ++at_;
            }
            return std::nullopt;
        }
        return std::string(token);
    }

    std::string_view text_;
    std::size_t at_ = 0;
    std::optional<Token> ahead_;
};

// Skips an object whose open token was just read, up to and including its matching close token.
void skip_object(Tokens& tokens)
{
    int open = 1;
    while (open > 0) {
        auto token = tokens.take();
        if (!token)
            return;
        if (token->kind == Kind::Open)
            ++open;
        else if (token->kind == Kind::Close)
            --open;
    }
}

// What a node takes, as vdf_memory_ratio counts it.
std::uint64_t node_bytes(const std::string& key, const std::string* text)
{
    return base::bytes_for(3, sizeof(VdfNode), key.capacity() + (text ? text->capacity() : 0));
}

base::Result<std::vector<VdfNode>, base::BudgetExceeded> build_vdf_tree(Tokens& tokens, base::BudgetCharge& charge,
                                                                        int depth, bool& ended)
{
    std::vector<VdfNode> nodes;
    while (auto token = tokens.take()) {
        if (token->kind == Kind::Close)
            return nodes;
        if (token->kind == Kind::Open)
            continue;
        const Token* ahead = tokens.peek();
        if (!ahead) {
            ended = true;
            return nodes;
        }
        if (ahead->kind == Kind::Close)
            return nodes; // the key is dropped; its close token ends this object and the one around it
        Token value = *tokens.take();
        if (value.kind == Kind::Text) {
            TRY(charge.grow(node_bytes(token->text, &value.text)));
            nodes.push_back({std::move(token->text), std::move(value.text)});
        } else if (depth >= assets::vdf_max_depth) {
            skip_object(tokens);
        } else {
            auto children = TRY(build_vdf_tree(tokens, charge, depth + 1, ended));
            TRY(charge.grow(node_bytes(token->text, nullptr)));
            nodes.push_back({std::move(token->text), std::move(children)});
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

base::Result<std::vector<VdfNode>, base::BudgetExceeded> assets::parse_vdf(std::string_view text)
{
    base::MemoryBudget budget("a KeyValues text's nodes",
                              base::MemoryBudget::for_input(text.size(), vdf_memory_ratio, vdf_memory_floor,
                                                            vdf_memory_ceiling));
    base::BudgetCharge charge(budget);
    Tokens tokens(text);
    bool ended = false;
    return build_vdf_tree(tokens, charge, 0, ended);
}

const VdfNode* assets::find_vdf_node(const std::vector<VdfNode>& nodes, std::string_view key)
{
    for (const auto& node : nodes)
        if (equal_ascii_case(node.key, key))
            return &node;
    return nullptr;
}
