#!/usr/bin/env python3
"""Runs scripts/check_file_doors on small trees written here, and on this repository as it is."""
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPTS = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
REPOSITORY = os.path.dirname(SCRIPTS)
CHECK = os.path.join(SCRIPTS, "check_file_doors")
SOURCE = "core/feature/reader.cpp"


def run(root):
    done = subprocess.run([sys.executable, CHECK, root], capture_output=True, text=True)
    return done.returncode, done.stdout + done.stderr


def write(root, path, text):
    os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
    with open(os.path.join(root, path), "w", encoding="utf-8") as out:
        out.write(text)


class SmallTrees(unittest.TestCase):
    def check(self, source, exceptions="", extra=None):
        with tempfile.TemporaryDirectory() as root:
            write(root, SOURCE, source)
            write(root, "scripts/file_door_exceptions", "# exceptions\n" + exceptions)
            for path, text in (extra or {}).items():
                write(root, path, text)
            return run(root)

    def test_uses(self):
        # (name, source text, whether it passes, a text the output must hold)
        cases = [
            ("the doors", 'auto a = base::read_file(p, limit); auto b = base::open_input_file(p);\n', True, ""),
            ("an input stream", 'std::ifstream in(path);\n', False, f"{SOURCE}:1: ifstream past the file doors"),
            ("a stream without its namespace", '\n\nifstream in(path);\n', False, f"{SOURCE}:3: ifstream"),
            ("a stream's iterator", 'std::string t{std::istreambuf_iterator<char>(in), {}};\n', False,
             "istreambuf_iterator"),
            ("fopen to read", 'std::FILE* f = std::fopen(p.c_str(), "rb");\n', False, f"{SOURCE}:1: fopen"),
            ("bare fopen", 'FILE* f = fopen(p, "r");\n', False, "fopen"),
            ("fopen to write", 'std::FILE* f = std::fopen(p.c_str(), "wb"); FILE* g = fopen(q, "a");\n', True, ""),
            ("the system's open", 'int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);\n', False,
             f"{SOURCE}:1: ::open past"),
            ("the system's open unqualified", 'if (open(p, O_RDONLY) < 0) return;\n', False, f"{SOURCE}:1: open past"),
            ("the system's open returned", 'return open(p, O_RDONLY);\n', False, "open past"),
            ("open over lines", 'platform::UniqueFd fd(\n    ::open(\n        p.c_str(), O_RDONLY));\n', False,
             f"{SOURCE}:2: ::open"),
            ("open to write", 'int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);\n', True, ""),
            ("open to make a lock", 'int fd = ::open(p.c_str(),\n    O_RDWR | O_CREAT | O_CLOEXEC, 0600);\n', True, ""),
            ("open read-write of what is there", 'int fd = ::open(p.c_str(), O_RDWR);\n', False, "::open"),
            ("members and names of ours", 'acceptor.open(e.protocol()); auto l = link::open(h); s->open(1);\n'
             'auto f = ReadOnlyFile::open(p, e); file.open(p, true);\n', True, ""),
            ("declarations of ours", 'bool open(const fs::path& p, bool append)\n{\n}\nweb::Response open(Request& r);\n'
             'static std::unique_ptr<Stream> open(int timeout);\nconst Ref open(tabs.arena);\n', True, ""),
            ("other functions", 'reopen(p); my_open(p); popen(c, "r"); fdopen_x(1);\n', True, ""),
            ("comments and texts", '// std::ifstream in(p); ::open(p, O_RDONLY)\n/* fopen(p, "r") */\n'
             'auto t = "window.open(url) or ::open(p, O_RDONLY)"; auto r = R"x(ifstream)x";\n', True, ""),
            ("a digit separator before a use", 'auto n = 1\'000; std::ifstream in(p);\n', False, "ifstream"),
            ("an output stream", 'std::ofstream out(p); std::fstream_like x;\n', True, ""),
        ]
        for name, source, passes, expected in cases:
            with self.subTest(name):
                code, output = self.check(source)
                self.assertEqual(code == 0, passes, output)
                self.assertIn(expected, output)

    def test_exceptions(self):
        source = 'int a = ::open("/dev/null", O_RDONLY);\nint b = ::open(p.c_str(), O_RDONLY);\n'
        code, output = self.check(source, f'{SOURCE}:::open("/dev/null"  # the null device we mean\n')
        self.assertEqual(code, 1, output)
        self.assertNotIn(f"{SOURCE}:1:", output)
        self.assertIn(f"{SOURCE}:2: ::open", output)
        both = f'{SOURCE}:::open("/dev/null"  # the null device\n{SOURCE}:open(p.c_str()  # a file we mean\n'
        self.assertEqual(self.check(source, both)[0], 0)
        # An entry of another file allows nothing here, and one that allows nothing fails as stale.
        code, output = self.check(source, both + 'core/other.cpp:open(p.c_str()  # gone\n')
        self.assertEqual(code, 1, output)
        self.assertIn('scripts/file_door_exceptions:4: "core/other.cpp:open(p.c_str()" allows nothing any more', output)
        code, output = self.check("auto a = 1;\n", f'{SOURCE}:open(  # was here\n')
        self.assertEqual(code, 1, output)
        self.assertIn("allows nothing any more: remove it", output)
        code, output = self.check("auto a = 1;\n", f'{SOURCE}:open(\n')
        self.assertEqual(code, 1, output)
        self.assertIn("is no entry", output)

    def test_what_is_not_shipped_is_not_read(self):
        opened = 'std::ifstream in(p);\n'
        extra = {path: opened for path in ("core/feature/tests/reader_test.cpp", "cs2-demo/bench/read_bench.cpp",
                                           "base/fuzz/json_fuzz.cpp", "base/file.cpp", "test-support/files.h",
                                           "tools/fake/server.cpp", "build/gen/x.cpp", "core/feature/notes.txt")}
        code, output = self.check("auto a = 1;\n", extra=extra)
        self.assertEqual(code, 0, output)
        code, output = self.check("auto a = 1;\n", extra={"desktop/x.h": opened, "platform/a/b.hpp": opened})
        self.assertEqual(code, 1, output)
        self.assertIn("desktop/x.h:1:", output)
        self.assertIn("platform/a/b.hpp:1:", output)


class ThisRepository(unittest.TestCase):
    def test_the_repository_passes(self):
        code, output = run(REPOSITORY)
        self.assertEqual(code, 0, output)


if __name__ == "__main__":
    unittest.main()
