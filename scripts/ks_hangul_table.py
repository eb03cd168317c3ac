#!/usr/bin/env python3
"""Writes tolvo-editor/gui/ks_hangul.h: the Hangul syllables of KS X 1001, the 2,350 that everyday Korean text uses.

They are exactly the syllables EUC-KR encodes, in the byte pairs 0xB0-0xC8 then 0xA1-0xFE; each pair is decoded
with Python's own codec, so the table is the standard's and not typed in. Run from the top of the tree:
    python3 scripts/ks_hangul_table.py
"""
import pathlib

syllables = sorted(bytes([lead, trail]).decode("euc-kr") for lead in range(0xB0, 0xC9) for trail in range(0xA1, 0xFF))
assert len(syllables) == 2350 and all(0xAC00 <= ord(s) <= 0xD7A3 for s in syllables)

ranges = []
for s in syllables:
    c = ord(s)
    if ranges and ranges[-1][1] + 1 == c:
        ranges[-1][1] = c
    else:
        ranges.append([c, c])

lines = [
    "#pragma once",
    "// Made by scripts/ks_hangul_table.py from the EUC-KR codec of Python: do not edit, run it again.",
    "// The 2,350 Hangul syllables of KS X 1001 (EUC-KR's byte pairs 0xB0-0xC8 then 0xA1-0xFE), as runs of",
    "// first and last code point, in code point order.",
    "#include <array>",
    "",
    "namespace editor::gui {",
    "",
    "struct HangulRun {",
    "    char32_t first;",
    "    char32_t last;",
    "};",
    "",
    f"inline constexpr std::array<HangulRun, {len(ranges)}> ks_hangul_runs{{{{",
]
row = []
for first, last in ranges:
    row.append(f"{{0x{first:04X}, 0x{last:04X}}}")
    if len(row) == 6:
        lines.append("    " + ", ".join(row) + ",")
        row = []
if row:
    lines.append("    " + ", ".join(row) + ",")
lines += ["}};", "", "} // namespace editor::gui", ""]
out = pathlib.Path(__file__).resolve().parent.parent / "tolvo-editor" / "gui" / "ks_hangul.h"
out.write_text("\n".join(lines))
