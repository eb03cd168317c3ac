#pragma once
// A template error, reported at build time as "file:line: message" so that editors jump to the template line.
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace templatec {

struct Diagnostic {
    std::string file; // the template's path as the build names it
    int line = 0; // 1-based; 0 when the error concerns the whole file
    std::string message;

    // "file:line: message", or "file: message" without a line.
    std::string to_string() const;

    friend bool operator==(const Diagnostic&, const Diagnostic&) = default;
};

// The errors of one compiler run, each reported once however many templates reach the same faulty line.
class Diagnostics {
public:
    void add(Diagnostic diagnostic);
    bool empty() const { return list_.empty(); }
    // Ordered by file and line.
    std::vector<Diagnostic> take();

private:
    std::vector<Diagnostic> list_;
    std::set<std::tuple<std::string, int, std::string>> seen_;
};

} // namespace templatec
