#pragma once
// The parsed form of one template: its front matter and a tree of text, values and tags. Expressions stay C++
// text; the compiler copies them into the generated function as they are.
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace templatec {

struct Node;
using Body = std::vector<Node>;

struct Text {
    std::string text;
    int line = 0;
};

enum class Filter {
    none, // escaped
    raw, // | raw: ready HTML
    exact, // | exact: escaped, every character kept (a form value sent back)
};

struct Output {
    std::string expression;
    Filter filter = Filter::none;
    int line = 0;
};

// {{ super() }}: the overridden block's text from the template extended.
struct Super {
    int line = 0;
};

struct Branch {
    std::string condition;
    int line = 0;
    Body body;
};

struct If {
    std::vector<Branch> branches; // if, then each elif
    std::optional<Body> else_body;
};

struct For {
    std::string target; // a name, or a structured binding "[a, b]"
    std::string range;
    int line = 0; // of the target
    int range_line = 0;
    Body body;
};

struct Set {
    std::string name;
    std::string expression;
    int line = 0;
};

struct Block {
    std::string name;
    int line = 0;
    Body body;
};

struct Include {
    std::string path; // relative to the template folder
    std::optional<std::string> view_expression; // `with <expr>`: call the template's own render function
    int line = 0;
};

struct Node {
    std::variant<Text, Output, Super, If, For, Set, Block, Include> value;
};

struct Extends {
    std::string path;
    int line = 0;
};

struct Template {
    std::string path; // relative to the template folder, e.g. "pages/login.html"
    std::string file; // as diagnostics and #line name it
    std::optional<std::string> view; // {# view: Type #}; a template without one gets no render function
    std::vector<std::string> headers; // {# include: "x.h" #}, with their quotes or angle brackets
    std::optional<Extends> extends;
    Body body;
};

} // namespace templatec
