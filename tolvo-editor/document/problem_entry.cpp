#include "tolvo-editor/document/problem_entry.h"

namespace editor::validate {

std::string_view severity_word(std::uint8_t level)
{
    switch (level) {
    case 0:
        return "Note";
    case 1:
        return "Warning";
    default:
        return "Error";
    }
}

ProblemEntry problem_entry(ProblemSeverity severity, std::string_view code, std::optional<std::string_view> object_id,
                           std::string message)
{
    return problem_entry(static_cast<std::uint8_t>(severity), code, object_id, std::move(message));
}

ProblemEntry problem_entry(std::uint8_t level, std::string_view code, std::optional<std::string_view> object_id,
                           std::string message)
{
    ProblemEntry entry;
    entry.message = std::move(message);
    if (object_id)
        entry.object_id = std::string(*object_id);
    entry.code = std::string(code);
    entry.level = level;
    return entry;
}

std::string fix_label(const ProblemAction& action)
{
    struct Label {
        std::string operator()(const PlaceSpawn&) const { return "Place it"; }
        std::string operator()(const MoveTo& move) const { return move.label; }
        std::string operator()(const ChooseRelease&) const { return "Pick another"; }
        std::string operator()(const SetReleaseTarget&) const { return "Pick"; }
        std::string operator()(const RemoveRelease&) const { return "Clear it"; }
        std::string operator()(const SelectFirst&) const { return "Show which"; }
        std::string operator()(const SetOffset&) const { return "Shrink to fit"; }
        std::string operator()(const UseTool&) const { return "Draw one"; }
        std::string operator()(const PickWakeBots&) const { return "Pick bots"; }
        std::string operator()(const PreviewAt&) const { return "Show where"; }
        std::string operator()(const LookFrom&) const { return "Show where"; }
        std::string operator()(const RecordInGame&) const { return "Record in game"; }
        std::string operator()(const CheckThrows&) const { return "Check in game"; }
    };
    return std::visit(Label {}, action);
}

namespace {

std::string debug_form(const std::optional<std::string>& text)
{
    if (!text)
        return "None";
    std::string out = "Some(\"";
    for (char c : *text) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\")";
}

} // namespace

std::string problem_line(const ProblemEntry& entry)
{
    std::optional<std::string> label;
    if (entry.action)
        label = fix_label(*entry.action);
    return "problem: " + std::string(severity_word(entry.level)) + " " + entry.code + " " + debug_form(entry.object_id)
        + " " + (entry.on_key ? "End" : "Main") + ": " + entry.message + " (fix: " + debug_form(label) + ")";
}

} // namespace editor::validate
