#!/usr/bin/env python3
"""Checks every project include in core/, platform/, speech/ and support/ against cmake/Layers.txt.

Usage: check_layers.py SOURCE_ROOT [LAYERS_FILE]. Prints each include that goes the wrong way
and exits with 1 when there is one.
"""
import pathlib
import re
import sys

CHECKED = ("core", "platform", "speech", "support")
PROJECT_ROOTS = ("core/", "platform/", "speech/", "support/", "tests/")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".cc", ".in"}


def read_layers(path):
    layers = {}
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        line = line.split("#", 1)[0].strip()
        if not line:
            continue
        folder, sep, allowed = line.partition(":")
        if not sep:
            sys.exit(f"{path}:{number}: expected 'folder: allowed...'")
        layers[folder.strip()] = allowed.split()
    return layers


def within(path, prefix):
    return path == prefix or path.startswith(prefix + "/")


def rule_for(relative, layers):
    owners = [folder for folder in layers if within(relative, folder)]
    return max(owners, key=len) if owners else None


def allowed(include, folder, rule, is_test):
    targets = [folder] + rule
    if is_test:
        targets += ["core/testing", "tests"]
    return any(within(include, target) for target in targets)


def check(root, layers):
    faults = []
    for top in CHECKED:
        for path in sorted((root / top).rglob("*")):
            if path.suffix not in SOURCE_SUFFIXES or not path.is_file():
                continue
            relative = path.relative_to(root).as_posix()
            folder = rule_for(relative, layers)
            if folder is None:
                faults.append(f"{relative}: no rule in the layers table")
                continue
            is_test = path.stem.endswith("Test")
            text = path.read_text(encoding="utf-8", errors="replace")
            for include in INCLUDE.findall(text):
                if not include.startswith(PROJECT_ROOTS):
                    continue
                if not allowed(include, folder, layers[folder], is_test):
                    line = text.count("\n", 0, text.find(f'"{include}"')) + 1
                    faults.append(f"{relative}:{line}: includes {include}, "
                                  f"which {folder} may not use")
    return faults


def main():
    root = pathlib.Path(sys.argv[1]).resolve()
    layers_file = pathlib.Path(sys.argv[2]) if len(sys.argv) > 2 else root / "cmake/Layers.txt"
    faults = check(root, read_layers(layers_file))
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} include(s) go against {layers_file}")
        return 1
    print("every include keeps to the layers")
    return 0


if __name__ == "__main__":
    sys.exit(main())
