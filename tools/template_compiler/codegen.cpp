#include "tools/template_compiler/codegen.h"

#include <cctype>
#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace templatec {
namespace {

// One definition of a block, in the template that wrote it.
struct Definition {
    const Template* owner = nullptr;
    const Block* block = nullptr;
};

// A template and the templates it extends, with every block's definitions, the most derived first.
struct Chain {
    std::vector<const Template*> templates; // the template first, the root of the chain last
    std::map<std::string, std::vector<Definition>, std::less<>> blocks;

    const Template& root() const { return *templates.back(); }
};

void collect_blocks(const Template& owner, const Body& body, Chain& chain)
{
    for (const Node& node : body) {
        if (const auto* block = std::get_if<Block>(&node.value)) {
            chain.blocks[block->name].push_back({&owner, block});
            collect_blocks(owner, block->body, chain);
        } else if (const auto* if_node = std::get_if<If>(&node.value)) {
            for (const Branch& branch : if_node->branches)
                collect_blocks(owner, branch.body, chain);
            if (if_node->else_body)
                collect_blocks(owner, *if_node->else_body, chain);
        } else if (const auto* for_node = std::get_if<For>(&node.value)) {
            collect_blocks(owner, for_node->body, chain);
        }
    }
}

bool declares_locals(const Body& body)
{
    for (const Node& node : body) {
        if (std::holds_alternative<Set>(node.value))
            return true;
    }
    return false;
}

// The bytes of `text` as a C++ string literal, broken after each line feed onto lines indented by `indent`.
std::string cpp_literal(std::string_view text, std::string_view indent)
{
    std::string literal = "\"";
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        switch (c) {
        case '"':
            literal += "\\\"";
            break;
        case '\\':
            literal += "\\\\";
            break;
        case '\t':
            literal += "\\t";
            break;
        case '\n':
            literal += "\\n\"";
            if (i + 1 < text.size()) {
                literal += '\n';
                literal += indent;
                literal += '"';
            } else {
                return literal;
            }
            break;
        default:
            if (c < 0x20 || c == 0x7f) {
                // Always three octal digits, so a digit after the escape cannot join it.
                literal += '\\';
                literal += static_cast<char>('0' + ((c >> 6) & 7));
                literal += static_cast<char>('0' + ((c >> 3) & 7));
                literal += static_cast<char>('0' + (c & 7));
            } else {
                literal += static_cast<char>(c);
            }
        }
    }
    return literal + '"';
}

std::string quoted_path(std::string_view file)
{
    std::string quoted = "\"";
    for (char c : file) {
        if (c == '"' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return quoted + '"';
}

std::string_view encoding_of(Filter filter)
{
    switch (filter) {
    case Filter::none:
        break;
    case Filter::raw:
        return "html::Encoding::raw";
    case Filter::exact:
        return "html::Encoding::exact";
    }
    return "html::Encoding::escaped";
}


// Where the markup written so far leaves the next value: in a tag (an attribute's value), in an element that holds
// no markup, or in page text, and whether the start tag of an element has just been closed. Read in the order the
// template writes, branches one after the other, which holds for templates whose branches each close what they open.
class MarkupPlace {
public:
    void read(std::string_view text)
    {
        for (char c : text)
            step(c);
    }

    // A value or a called template wrote something here.
    void written() { opened_ = false; }

    bool in_tag() const { return state_ != State::text; }
    // In a textarea or an option: text only, yet the element can take the direction of a value that fills it.
    bool in_plain_element() const { return plain_ == "textarea" || plain_ == "option"; }
    // In title, script or style: no markup and no direction.
    bool in_unmarked_element() const { return !plain_.empty() && !in_plain_element(); }
    // The last character written closed the start tag of an element that takes content, with no dir of its own.
    bool just_opened() const { return opened_; }
    // Within an element of dir="auto": what it holds is laid out by its first letters.
    bool directed() const
    {
        for (const Open& open : open_)
            if (open.directed)
                return true;
        return false;
    }

private:
    enum class State { text, tag, quoted, comment };

    void step(char c)
    {
        opened_ = false;
        switch (state_) {
        case State::text:
            if (c == '<') {
                state_ = State::tag;
                tag_ = "<";
            }
            return;
        case State::quoted:
            tag_ += c;
            if (c == quote_)
                state_ = State::tag;
            return;
        case State::comment:
            tag_ += c;
            if (tag_.ends_with("-->"))
                state_ = State::text;
            return;
        case State::tag:
            tag_ += c;
            if (tag_ == "<!--") {
                state_ = State::comment;
            } else if (c == '"' || c == '\'') {
                quote_ = c;
                state_ = State::quoted;
            } else if (c == '>') {
                state_ = State::text;
                closed_tag();
            } else if (tag_.size() == 2 && c != '/' && c != '!' && !std::isalpha(static_cast<unsigned char>(c))) {
                state_ = State::text; // a "<" of text
            }
            return;
        }
    }

    void closed_tag()
    {
        const bool end = tag_.starts_with("</");
        std::string name;
        for (std::size_t at = end ? 2 : 1; at < tag_.size(); ++at) {
            const char c = tag_[at];
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-')
                break;
            name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        if (!plain_.empty()) {
            // Only the element's own end tag ends it; anything else in it is its text.
            if (end && name == plain_)
                plain_.clear();
            return;
        }
        if (end) {
            // An element left open where its end tag was left out ends with the one around it.
            for (std::size_t at = open_.size(); at-- > 0;) {
                if (open_[at].name == name) {
                    open_.resize(at);
                    break;
                }
            }
            return;
        }
        if (name.empty() || tag_.starts_with("<!") || tag_.ends_with("/>") || void_elements.contains(name))
            return;
        // An element of dir="auto" lays out what it holds by its first letters; one of a fixed direction (the
        // page's language) still needs its outside texts isolated, and neither takes a second dir.
        const bool has_dir = tag_.find(" dir=") != std::string::npos;
        // A script block of markup (a list a page script parses when it needs it) holds markup like the page.
        const bool markup_block = name == "script" && tag_.find(" type=\"text/html\"") != std::string::npos;
        if (name == "title" || name == "textarea" || name == "option" || name == "style" ||
            (name == "script" && !markup_block))
            plain_ = name;
        else
            open_.push_back({name, tag_.find(" dir=\"auto\"") != std::string::npos});
        opened_ = !has_dir;
    }

    struct Open {
        std::string name;
        bool directed = false;
    };

    static inline const std::set<std::string, std::less<>> void_elements = {
        "area", "base", "br", "col", "embed", "hr", "img", "input", "link", "meta", "source", "track", "wbr"};

    State state_ = State::text;
    char quote_ = '"';
    std::string tag_; // the tag being read, from its "<"
    std::string plain_; // the element of text only that the markup is in, if any
    std::vector<Open> open_; // the elements the markup is in, outermost first
    bool opened_ = false;
};

class Emitter {
public:
    Emitter(TemplateSet& templates, Diagnostics& diagnostics) : templates_(templates), diagnostics_(diagnostics) {}

    void emit(const Template& tmpl)
    {
        const Chain* chain = resolve_chain(tmpl);
        if (chain == nullptr)
            return;
        inlined_.push_back(tmpl.path);
        body(chain->root().body, chain->root(), *chain, nullptr);
        inlined_.pop_back();
        flush();
    }

    const std::string& code() const { return code_; }
    std::size_t literal_bytes() const { return literal_bytes_; }
    const std::set<std::string>& headers() const { return headers_; }

private:
    // Which definition of which block is being written, for super().
    struct Frame {
        std::string_view name;
        std::size_t level = 0;
    };

    void error(const Template& file, int line, std::string message)
    {
        diagnostics_.add({file.file, line, std::move(message)});
    }

    const Chain* resolve_chain(const Template& tmpl)
    {
        if (auto known = chains_.find(tmpl.path); known != chains_.end())
            return known->second.get();
        auto chain = std::make_unique<Chain>();
        const Template* current = &tmpl;
        while (true) {
            chain->templates.push_back(current);
            if (!current->extends)
                break;
            const Extends& extends = *current->extends;
            std::string cycle;
            for (const Template* seen : chain->templates)
                cycle += seen->path + " -> ";
            for (const Template* seen : chain->templates) {
                if (seen->path == extends.path) {
                    error(*current, extends.line, "`extends` cycle: " + cycle + extends.path);
                    return remember(tmpl, nullptr);
                }
            }
            const Template* parent = templates_.find(extends.path, diagnostics_);
            if (parent == nullptr) {
                if (templates_.missing(extends.path))
                    error(*current, extends.line, "template \"" + extends.path + "\" not found");
                return remember(tmpl, nullptr);
            }
            current = parent;
        }
        for (const Template* member : chain->templates) {
            collect_blocks(*member, member->body, *chain);
            headers_.insert(member->headers.begin(), member->headers.end());
        }
        // A top-level block of an extending template must replace a block of a template above it.
        for (std::size_t i = 0; i + 1 < chain->templates.size(); ++i) {
            const Template& child = *chain->templates[i];
            for (const Node& node : child.body) {
                const auto* block = std::get_if<Block>(&node.value);
                if (block == nullptr)
                    continue;
                bool overrides = false;
                for (const Definition& definition : chain->blocks[block->name]) {
                    for (std::size_t j = i + 1; j < chain->templates.size(); ++j)
                        overrides = overrides || definition.owner == chain->templates[j];
                }
                if (!overrides)
                    error(child, block->line, "block `" + block->name + "` is not in \"" + child.extends->path +
                                                  "\" or the templates it extends, so it would never be written");
            }
        }
        return remember(tmpl, std::move(chain));
    }

    const Chain* remember(const Template& tmpl, std::unique_ptr<Chain> chain)
    {
        const Chain* result = chain.get();
        chains_[tmpl.path] = std::move(chain);
        return result;
    }

    void body(const Body& nodes, const Template& file, const Chain& chain, const Frame* frame)
    {
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            const Text* next = i + 1 < nodes.size() ? std::get_if<Text>(&nodes[i + 1].value) : nullptr;
            next_text_ = next != nullptr ? &next->text : nullptr;
            std::visit([&](const auto& value) { emit_node(value, file, chain, frame); }, nodes[i].value);
        }
    }

    void emit_node(const Text& text, const Template&, const Chain&, const Frame*)
    {
        pending_ += text.text;
        markup_.read(text.text);
    }

    // An escaped value in page text takes its direction from its own letters (html::Place): isolated where it
    // stands among other text, or given to the element it fills alone, whose start tag is then left open for it.
    std::string_view place_of(const Output& output)
    {
        if (output.filter != Filter::none || markup_.in_tag() || markup_.in_unmarked_element())
            return "html::Place::value";
        const bool fills_alone = markup_.just_opened() && next_text_ != nullptr && next_text_->starts_with("</") &&
                                 !pending_.empty() && pending_.back() == '>';
        if (markup_.in_plain_element())
            return fills_alone ? "html::Place::sole_value" : "html::Place::value";
        if (markup_.directed())
            return "html::Place::within";
        return fills_alone ? "html::Place::sole" : "html::Place::text";
    }

    void emit_node(const Output& output, const Template& file, const Chain&, const Frame*)
    {
        const std::string_view place = place_of(output);
        if (place == "html::Place::sole" || place == "html::Place::sole_value")
            pending_.pop_back();
        statement(file, output.line,
                  "if (!html::write<" + std::string(encoding_of(output.filter)) + ", " + std::string(place) +
                      ">(out, (" + output.expression + "))) return;");
        markup_.written();
    }

    void emit_node(const Super& super, const Template& file, const Chain& chain, const Frame* frame)
    {
        if (frame == nullptr) {
            error(file, super.line, "super() outside a block");
            return;
        }
        const std::vector<Definition>& definitions = chain.blocks.find(frame->name)->second;
        if (frame->level + 1 >= definitions.size()) {
            error(file, super.line, "super(): no template above this one defines block `" + std::string(frame->name) + "`");
            return;
        }
        const Definition& above = definitions[frame->level + 1];
        const Frame next{frame->name, frame->level + 1};
        scoped(declares_locals(above.block->body), [&] { body(above.block->body, *above.owner, chain, &next); });
    }

    void emit_node(const If& node, const Template& file, const Chain& chain, const Frame* frame)
    {
        for (std::size_t i = 0; i < node.branches.size(); ++i) {
            const Branch& branch = node.branches[i];
            flush();
            line_directive(file, branch.line);
            line((i == 0 ? "if (" : "} else if (") + branch.condition + ") {");
            ++depth_;
            body(branch.body, file, chain, frame);
            flush();
            --depth_;
        }
        if (node.else_body) {
            line("} else {");
            ++depth_;
            body(*node.else_body, file, chain, frame);
            flush();
            --depth_;
        }
        line("}");
    }

    void emit_node(const For& node, const Template& file, const Chain& chain, const Frame* frame)
    {
        const std::string n = std::to_string(++loops_);
        const std::string range = "tmpl_range_" + n;
        const std::string length = "tmpl_length_" + n;
        const std::string index = "tmpl_index_" + n;
        flush();
        line("{");
        ++depth_;
        line_directive(file, node.range_line);
        line("auto&& " + range + " = (" + node.range + "); const std::size_t " + length + " = html::range_length(" +
             range + "); std::size_t " + index + " = 0;");
        line_directive(file, node.line);
        line("for ([[maybe_unused]] auto&& " + node.target + " : " + range + ") {");
        ++depth_;
        line("[[maybe_unused]] const html::Loop loop(" + index + "++, " + length + ");");
        body(node.body, file, chain, frame);
        flush();
        --depth_;
        line("}");
        --depth_;
        line("}");
    }

    void emit_node(const Set& node, const Template& file, const Chain&, const Frame*)
    {
        statement(file, node.line, "[[maybe_unused]] auto&& " + node.name + " = (" + node.expression + ");");
    }

    void emit_node(const Block& node, const Template&, const Chain& chain, const Frame*)
    {
        const Definition& top = chain.blocks.find(node.name)->second.front();
        const Frame frame{node.name, 0};
        scoped(declares_locals(top.block->body), [&] { body(top.block->body, *top.owner, chain, &frame); });
    }

    void emit_node(const Include& node, const Template& file, const Chain&, const Frame*)
    {
        const Template* included = templates_.find(node.path, diagnostics_);
        if (included == nullptr) {
            if (templates_.missing(node.path))
                error(file, node.line, "template \"" + node.path + "\" not found");
            return;
        }
        if (node.view_expression) {
            include_call(node, file, *included);
            return;
        }
        for (const std::string& path : inlined_) {
            if (path == node.path) {
                std::string cycle;
                for (const std::string& step : inlined_)
                    cycle += step + " -> ";
                error(file, node.line, "`include` cycle: " + cycle + node.path);
                return;
            }
        }
        const Chain* included_chain = resolve_chain(*included);
        if (included_chain == nullptr)
            return;
        inlined_.push_back(node.path);
        scoped(declares_locals(included_chain->root().body),
               [&] { body(included_chain->root().body, included_chain->root(), *included_chain, nullptr); });
        inlined_.pop_back();
    }

    // `with`: the included template is its own function over its own view, compiled once by the run of its folder.
    void include_call(const Include& node, const Template& file, const Template& included)
    {
        if (!included.view) {
            error(file, node.line, "\"" + node.path +
                                       "\" declares no view: `include ... with` calls its render function, so it "
                                       "needs a `{# view: Type #}` line");
            return;
        }
        auto names = templates_.names_of(node.path);
        if (!names) {
            // A template of this folder reports it with its own files; the shared folder's run is elsewhere.
            if (templates_.shared(node.path))
                error(file, node.line, "\"" + node.path + "\": " + names.error());
            return;
        }
        headers_.insert("\"" + names->header + "\"");
        statement(file, node.line,
                  names->qualified_function() + "((" + *node.view_expression + "), out); if (out.failed()) return;");
        markup_.written();
    }

    template <typename Write>
    void scoped(bool needs_scope, Write&& write)
    {
        if (!needs_scope) {
            write();
            return;
        }
        flush();
        line("{");
        ++depth_;
        write();
        flush();
        --depth_;
        line("}");
    }

    void statement(const Template& file, int template_line, const std::string& text)
    {
        flush();
        line_directive(file, template_line);
        line(text);
    }

    void line_directive(const Template& file, int template_line)
    {
        code_ += "#line " + std::to_string(template_line) + " " + quoted_path(file.file) + "\n";
    }

    void line(std::string_view text)
    {
        code_.append(static_cast<std::size_t>(depth_) * 4, ' ');
        code_ += text;
        code_ += '\n';
    }

    void flush()
    {
        if (pending_.empty())
            return;
        const std::string indent(static_cast<std::size_t>(depth_) * 4 + 15, ' ');
        line("out.write_raw({" + cpp_literal(pending_, indent) + ", " + std::to_string(pending_.size()) + "});");
        literal_bytes_ += pending_.size();
        pending_.clear();
    }

    TemplateSet& templates_;
    Diagnostics& diagnostics_;
    std::map<std::string, std::unique_ptr<Chain>, std::less<>> chains_;
    std::vector<std::string> inlined_; // templates being written, outermost first
    std::string code_;
    std::string pending_; // fixed markup not yet written out
    MarkupPlace markup_;
    const std::string* next_text_ = nullptr; // the fixed markup right after the node being written, if any
    std::size_t literal_bytes_ = 0;
    std::set<std::string> headers_;
    int depth_ = 1;
    int loops_ = 0;
};

std::string banner(const Template& tmpl)
{
    return "// Generated by marrowfin_templatec from " + tmpl.file + "; edit the template, not this file.\n";
}

} // namespace
} // namespace templatec

templatec::GeneratedTemplate templatec::generate(const Template& tmpl, const TemplateNames& names,
                                                 TemplateSet& templates, Diagnostics& diagnostics)
{
    Emitter emitter(templates, diagnostics);
    emitter.emit(tmpl);

    GeneratedTemplate out{{names.header, banner(tmpl)}, {names.source, banner(tmpl)}};
    if (!tmpl.view) {
        const std::string note = "// The template declares no view, so it has no render function: its text is compiled "
                                 "into the\n// templates that extend or include it.\n";
        out.header.text += "#pragma once\n" + note;
        out.source.text += note;
        return out;
    }

    const std::string signature_tail = "(const " + *tmpl.view + "& v, html::HtmlOut& out)";
    std::string& header = out.header.text;
    header += "#pragma once\n#include \"html/html_out.h\"\n";
    for (const std::string& include : tmpl.headers)
        header += "#include " + include + "\n";
    header += "\nnamespace " + names.namespace_name + " {\n\n";
    header += "// Writes the page into `out`. When a value fails, `out` holds the error and its text is to be dropped.\n";
    header += "void " + names.function + signature_tail + ";\n\n";
    header += "} // namespace " + names.namespace_name + "\n";

    std::string& source = out.source.text;
    source += "#include \"" + names.header + "\"\n\n#include \"html/write.h\"\n";
    for (const std::string& include : emitter.headers()) {
        if (include != "\"" + names.header + "\"")
            source += "#include " + include + "\n";
    }
    source += "\n#include <cstddef>\n\nnamespace " + names.namespace_name + " {\n\n";
    source += "void " + names.function + "([[maybe_unused]] const " + *tmpl.view + "& v, html::HtmlOut& out)\n{\n";
    source += "    out.reserve_more(" + std::to_string(emitter.literal_bytes()) + ");\n";
    source += emitter.code();
    source += "}\n\n} // namespace " + names.namespace_name + "\n";
    return out;
}
