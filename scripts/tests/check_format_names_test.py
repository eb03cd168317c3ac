#!/usr/bin/env python3
"""Runs scripts/check_format_names (and scripts/check_layering, which runs it) on small trees written here and on a
copy of this repository's views with one literal planted."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

SCRIPTS = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
REPOSITORY = os.path.dirname(SCRIPTS)
CHECK = os.path.join(SCRIPTS, "check_format_names")
LAYERING = os.path.join(SCRIPTS, "check_layering")

# A record table as the arena format writes them, and the editor's member orders.
TABLES = """template <> struct arena::raw::RecordTable<Arena> {
    static constexpr std::string_view name = "Arena";
    static constexpr std::array members {
        member<&Arena::id>("Id"),
        member<&Arena::bots>("Bots"),
        member<&Arena::player>("Player"),
        kept<&Arena::extra_members>(),
    };
};
template <> struct arena::raw::RecordTable<Player> {
    static constexpr std::array members { member<&Player::spawns>("Spawns") };
};
"""
ORDERS = 'constexpr std::array<std::string_view, 2> zone_order { "Role", "Min" };\n'
VIEW = "tolvo-editor/views/ui/panel.cpp"


def run(script, root, *options):
    done = subprocess.run([sys.executable, script, *options, root], capture_output=True, text=True)
    return done.returncode, done.stdout + done.stderr


def write(root, path, text):
    os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
    with open(os.path.join(root, path), "w", encoding="utf-8") as out:
        out.write(text)


class SmallTrees(unittest.TestCase):
    def check(self, view, debts="", tables=TABLES, extra=None):
        with tempfile.TemporaryDirectory() as root:
            write(root, "arena-format/raw/records.cpp", tables)
            write(root, "tolvo-editor/document/members.cpp", ORDERS)
            write(root, VIEW, view)
            write(root, "scripts/format_name_debts", "# debts\n" + debts)
            for path, text in (extra or {}).items():
                write(root, path, text)
            return run(CHECK, root)

    def test_literals(self):
        # (name, view text, debts, whether it passes, a text the output must hold)
        cases = [
            ("no format name", 'auto a = "bots"; auto b = "Bots ";\n', "", True, ""),
            ("a member of a record table", 'auto a = find(x, "Bots");\n', "", False, f'{VIEW}:1: spells the arena format\'s member name "Bots"'),
            ("a member of a nested table", 'auto a = "Spawns";\n', "", False, '"Spawns"'),
            ("a member of the editor's orders", 'auto a = "Role";\n', "", False, '"Role"'),
            ("on a later line", '\n\nauto a = u8"Id";\n', "", False, f"{VIEW}:3:"),
            ("a dotted path", 'array_at_path(a, "Player.Spawns");\n', "", False, '"Player.Spawns"'),
            ("a path with a part the format lacks", 'auto a = "Player.Robots";\n', "", True, ""),
            ("JSON text", 'auto a = R"json({"Bots": [], "Other": 1})json";\n', "", False, '"Bots"'),
            ("escaped JSON text", 'auto a = "{\\"Id\\":1}";\n', "", False, '"Id"'),
            ("comments", '// "Bots"\n/* "Id"\n "Player" */ auto a = 1;\n', "", True, ""),
            ("a character literal before a quote", "auto q = '\"'; auto a = \"x\"; // \"Bots\"\n", "", True, ""),
            ("window text", 'ui::row("Bots", [] {}); label_cell("Id"); ImGui::Text("Player");\n', "", True, ""),
            ("window text holding a member", 'ui::row("Bots", [&] { show(find(a, "Id")); });\n', "", False, '"Id"'),
            ("a label's second argument", 'label_cell("x", "Bots");\n', "", False, '"Bots"'),
            ("the arena's accessor, not a field", 'json::number_field(a, "Id"); ui::number_field("Id", "Id", 1);\n', "",
             False, '"Id" (a new one)'),
            ("within its debt", 'auto a = "Bots"; auto b = "Bots";\n', f"{VIEW} Bots 2\n", True, ""),
            ("beyond its debt", 'auto a = "Bots"; auto b = "Bots";\n', f"{VIEW} Bots 1\n", False, "2 here, scripts/format_name_debts allows 1"),
            ("a debt of another name", 'auto a = "Id";\n', f"{VIEW} Bots 1\n", False, '"Id" (a new one)'),
            ("a debt paid down", 'auto a = "Bots";\n', f"{VIEW} Bots 2\n", False, "is paid down to 1: lower it"),
            ("a debt paid", 'auto a = 1;\n', f"{VIEW} Bots 2\n", False, f'"{VIEW} Bots 2" is paid: remove it'),
            ("a malformed debt", 'auto a = 1;\n', f"{VIEW} Bots\n", False, "is not one"),
            ("a measured text and a coloured one", 'ImGui::CalcTextSize("Bots"); ImGui::TextColored(c, "Id");\n', "",
             True, ""),
            ("a coloured text's format arguments", 'ImGui::TextColored(c, "%s", "Id");\n', "", False, '"Id"'),
            ("a table of window words", 'constexpr std::array<Row, 2> labels_of_tracks = {{{"Bots", 1}, {"Id", 2}}};\n',
             "", True, ""),
            ("a table of window words built in braces", 'inline constexpr Choices TEAMS{{{team(T), "Player"}}};\n', "",
             True, ""),
            ("an array of window words", 'constexpr Choice driver_choices[] = {{"Bots", "bots"}};\n', "", True, ""),
            ("a table of other words", 'constexpr std::array<Row, 1> members = {{{"Bots", 1}}};\n', "", False, '"Bots"'),
            ("a call in a table of window words", 'constexpr std::array<Row, 1> labels_of_tracks = {{{find(a, "Id")}}};\n',
             "", False, '"Id"'),
            ("a literal after a table of window words", 'auto t = labels_of_tracks[0]; auto a = {"Id"};\n', "", False,
             '"Id"'),
        ]
        for name, view, debts, passes, expected in cases:
            with self.subTest(name):
                code, output = self.check(view, debts)
                self.assertEqual(code == 0, passes, output)
                self.assertIn(expected, output)

    def test_the_views_tests_and_other_floors_are_not_read(self):
        code, output = self.check("auto a = 1;\n", extra={"tolvo-editor/views/tests/panel_test.cpp": 'auto a = "Bots";\n',
                                                        "tolvo-editor/services/link.cpp": 'auto a = "Bots";\n'})
        self.assertEqual(code, 0, output)

    def test_the_names_follow_the_format(self):
        view = 'auto a = "Robots";\n'
        self.assertEqual(self.check(view)[0], 0)
        code, output = self.check(view, tables=TABLES.replace('"Bots"', '"Robots"'))
        self.assertEqual(code, 1)
        self.assertIn('"Robots"', output)

    def test_a_table_it_cannot_read_fails(self):
        unread = TABLES.replace('member<&Player::spawns>("Spawns")', 'field("Spawns", &Player::spawns)')
        code, output = self.check("auto a = 1;\n", tables=unread)
        self.assertEqual(code, 1)
        self.assertIn("the record table of Player names no member", output)
        code, output = self.check("auto a = 1;\n", tables="")
        self.assertEqual(code, 1)
        self.assertIn("no record table found", output)


class Roots(unittest.TestCase):
    """The root given, absolute or relative to where the check runs, is the folder it reads."""

    def test_a_relative_root_and_a_folder_that_is_no_root(self):
        with tempfile.TemporaryDirectory() as root:
            write(root, "arena-format/raw/records.cpp", TABLES)
            write(root, "tolvo-editor/document/members.cpp", ORDERS)
            write(root, VIEW, 'auto a = "Bots";\n')
            write(root, "scripts/format_name_debts", f"# debts\n{VIEW} Bots 1\n")
            editor = os.path.join(root, "tolvo-editor")
            # (where it runs, the root it is given, whether it passes, a text the output must hold)
            cases = [(root, ".", True, ""), (root, root, True, ""), (editor, "..", True, ""),
                     (editor, ".", False, f"{os.path.realpath(editor)}: no arena-format/ folder here"),
                     (root, "tolvo-editor", False, "no arena-format/ folder here")]
            for script in (CHECK, LAYERING):
                for where, given, passes, expected in cases:
                    with self.subTest(script=os.path.basename(script), where=where, root=given):
                        done = subprocess.run([sys.executable, script, given], capture_output=True, text=True,
                                              cwd=where)
                        output = done.stdout + done.stderr
                        self.assertEqual(done.returncode == 0, passes, output)
                        self.assertIn(expected, output)
                        self.assertNotIn("no record table found", output)


class ThisRepository(unittest.TestCase):
    """On a copy of the format, the editor's orders, the views and the list as they are in this repository."""

    def copy(self, root):
        ignore = shutil.ignore_patterns("tests", "bench", "fuzz")
        shutil.copytree(os.path.join(REPOSITORY, "arena-format"), os.path.join(root, "arena-format"), ignore=ignore)
        shutil.copytree(os.path.join(REPOSITORY, "tolvo-editor/views"), os.path.join(root, "tolvo-editor/views"),
                        ignore=ignore)
        os.makedirs(os.path.join(root, "tolvo-editor/document"))
        os.makedirs(os.path.join(root, "scripts"))
        shutil.copy(os.path.join(REPOSITORY, "tolvo-editor/document/members.cpp"),
                    os.path.join(root, "tolvo-editor/document/members.cpp"))
        shutil.copy(os.path.join(REPOSITORY, "scripts/format_name_debts"), os.path.join(root, "scripts/format_name_debts"))

    def test_one_planted_literal_fails_the_check_and_the_layering_check(self):
        with tempfile.TemporaryDirectory() as root:
            self.copy(root)
            code, output = run(CHECK, root)
            self.assertEqual(code, 0, output)
            code, output = run(CHECK, root, "--format-name-debts")
            self.assertEqual(code, 0, output)
            with open(os.path.join(REPOSITORY, "scripts/format_name_debts"), encoding="utf-8") as listed:
                self.assertEqual(output.splitlines()[:-1], [line.strip() for line in listed if not line.startswith("#")])

            view = os.path.join(root, "tolvo-editor/views/ui/outline.cpp")
            with open(view, encoding="utf-8") as text:
                lines = text.read().splitlines(keepends=True)
            lines.insert(2, 'static const char* planted = "Zeduvas";\n')
            with open(view, "w", encoding="utf-8") as out:
                out.writelines(lines)
            planted = ('tolvo-editor/views/ui/outline.cpp:3: spells the arena format\'s member name "Zeduvas"')
            for script in (CHECK, LAYERING):
                with self.subTest(os.path.basename(script)):
                    code, output = run(script, root)
                    self.assertEqual(code, 1, output)
                    self.assertIn(planted, output)


if __name__ == "__main__":
    unittest.main()
