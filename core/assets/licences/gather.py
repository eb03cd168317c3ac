#!/usr/bin/env python3
"""Writes the licence text of every component the launcher links or ships into one file per component.

    gather.py <out folder> <node_modules folder> <key>=<source> ...

A source is either "deb:<package glob>" (the Debian package's /usr/share/doc/<package>/copyright on the building
machine, with every /usr/share/common-licenses/<name> text it points to appended) or "npm:<path>" (a licence file
of an npm package, below the node_modules folder). A copyright file over 128 KiB (a per-file list of thousands of
authors) is cut to its header and its stand-alone licence paragraphs, which hold the licence texts themselves.
Fails, naming the component, when a source is missing: a build must not ship without its licences.
"""
import glob
import os
import re
import sys

DOC = "/usr/share/doc"
COMMON = "/usr/share/common-licenses"
LARGE = 128 * 1024


def paragraphs(text):
    return re.split(r"\n[ \t]*\n", text)


def trimmed(text):
    parts = paragraphs(text)
    kept = [parts[0]]
    seen = set()
    for part in parts[1:]:
        first = part.lstrip("\n").split("\n", 1)[0]
        if first.startswith("License:") and first not in seen:
            seen.add(first)
            kept.append(part.strip("\n"))
    return "\n\n".join(kept) + "\n"


def debian(pattern):
    matches = sorted(p for p in glob.glob(os.path.join(DOC, pattern, "copyright")) if os.path.isfile(p))
    if not matches:
        return None
    with open(matches[-1], encoding="utf-8", errors="replace") as f:
        text = f.read()
    if len(text) > LARGE:
        text = trimmed(text)
    appended = []
    for name in re.findall(r"/usr/share/common-licenses/([A-Za-z0-9.+_-]*[A-Za-z0-9+])", text):
        path = os.path.join(COMMON, name)
        if name in appended or not os.path.isfile(path):
            continue
        appended.append(name)
        with open(path, encoding="utf-8", errors="replace") as f:
            text += "\n\n" + "-" * 24 + " " + path + " " + "-" * 24 + "\n\n" + f.read()
    return text


def main():
    out, modules, *entries = sys.argv[1:]
    os.makedirs(out, exist_ok=True)
    for entry in entries:
        key, source = entry.split("=", 1)
        kind, where = source.split(":", 1)
        if kind == "deb":
            text = debian(where)
        else:
            path = os.path.join(modules, where)
            text = open(path, encoding="utf-8").read() if os.path.isfile(path) else None
        if not text:
            sys.exit(f"gather.py: no licence text for {key} ({source}); install the package or run scripts/setup")
        target = os.path.join(out, key + ".txt")
        old = open(target, encoding="utf-8").read() if os.path.isfile(target) else None
        if old != text:
            with open(target, "w", encoding="utf-8") as f:
                f.write(text)


main()
