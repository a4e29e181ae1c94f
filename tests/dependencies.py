#!/usr/bin/env python3
"""Fails when a folder includes a header of a folder above it (or beside it).

The folders, from the bottom up; a folder may include its own headers and
those of the folders below it, never those above or on its own level.
"""
import pathlib
import re
import sys

LAYERS = [
    ["numbers"],
    ["solver"],
    ["lab", "textio"],
    ["documents", "condition"],
    ["exact"],
    ["cli", "ui"],
    ["app"],
]
LEVEL = {folder: level for level, folders in enumerate(LAYERS) for folder in folders}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([a-z]+)/', re.M)


def main(root: pathlib.Path) -> int:
    faults = []
    for folder, level in LEVEL.items():
        for path in sorted((root / folder).rglob("*")):
            if path.suffix not in (".h", ".cpp", ".c"):
                continue
            for used in INCLUDE.findall(path.read_text(encoding="utf-8")):
                if used == folder or used not in LEVEL:
                    continue
                if LEVEL[used] >= level:
                    faults.append(f"{path.relative_to(root)}: includes {used}/, "
                                  f"which is not below {folder}/")
    for fault in faults:
        print(fault)
    known = {p.name for p in root.iterdir() if p.is_dir() and (p / "CMakeLists.txt").exists()}
    unplaced = sorted(known - set(LEVEL) - {"tests", "bench", "fuzz", "desktop"})
    for folder in unplaced:
        print(f"{folder}/: a library folder with no place in the layers")
    return 1 if faults or unplaced else 0


def self_test() -> int:
    """The check itself must see a planted upward include, and pass a clean tree."""
    import tempfile
    with tempfile.TemporaryDirectory() as tmp:
        root = pathlib.Path(tmp)
        for folder in LEVEL:
            (root / folder).mkdir()
            (root / folder / "CMakeLists.txt").write_text("")
        (root / "solver" / "pass.cpp").write_text('#include "numbers/numtext.h"\n')
        if main(root) != 0:
            return 1
        (root / "numbers" / "text.cpp").write_text('#include "solver/state.h"\n')
        if main(root) != 1:
            print("a planted include of solver/ from numbers/ went unseen")
            return 1
    return 0


if __name__ == "__main__":
    if sys.argv[1:] == ["--self-test"]:
        sys.exit(self_test())
    sys.exit(main(pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".")))
