#!/usr/bin/env python3
"""Fails when the documents point at something the tree does not hold.

- every relative link of a Markdown document leads to a file or folder, and
  an anchor to one of the target's headings;
- every path written out in them (a word that starts with one of the tree's
  top folders, such as textio/ or scripts/fuzz.sh) exists, as a file or
  folder, or as a source file with .h or .cpp added;
- in a table row headed by a code folder (`textio/`), every source file
  it names by its bare name (`blocktext.h`, `stephistory`) is in that folder;
- every benchmark they name is one that bench/ defines;
- the README holds, as command lines, the command that starts the program
  and the test command that CI (.ci/run) runs;
- every package scripts/deps.sh installs is named, with its reason, in the
  README's section on dependencies.
"""
import pathlib
import re
import sys

DOCUMENTS = ["README.md", "docs/*.md", "bench/README.md", "fuzz/README.md"]
LINK = re.compile(r"\]\(([^)\s]+)\)")
BENCHMARK_DEFINED = re.compile(r"BENCHMARK(?:_CAPTURE)?\(\s*(BM_\w+)")
BENCHMARK_NAMED = re.compile(r"\bBM_\w+")
# What a path may hold; it ends at a blank, a quote, a bracket or a comma.
PATH_TAIL = r"[^\s`'\"()\[\]|,;:#]*"
START_COMMAND = "bash scripts/run.sh"
FOLDER_ROW = re.compile(r"^\|\s*`([a-z]+)/`\s*\|(.*)$", re.M)
BARE_SOURCE = re.compile(r"`([a-z0-9_]+(?:\.h|\.cpp)?)`")
NOT_CODE = {"tests", "bench", "fuzz", "desktop"}


def slug(heading: str) -> str:
    """The anchor GitHub gives a heading."""
    text = re.sub(r"[`*_]", "", heading.strip().lower())
    text = re.sub(r"[^\w\- ]", "", text)
    return text.replace(" ", "-")


def headings(path: pathlib.Path) -> set:
    found, fenced = set(), False
    for line in path.read_text(encoding="utf-8").splitlines():
        if line.startswith("```"):
            fenced = not fenced
        elif not fenced and line.startswith("#"):
            found.add(slug(line.lstrip("#")))
    return found


def top_folders(root: pathlib.Path) -> list:
    return sorted(p.name for p in root.iterdir()
                  if p.is_dir() and not p.name.startswith((".", "build")))


def ci_test_command(root: pathlib.Path) -> str:
    """The one command .ci/run runs after changing to the checkout."""
    lines = [l.strip() for l in (root / ".ci" / "run").read_text(encoding="utf-8").splitlines()]
    commands = [l for l in lines if l and not l.startswith("#") and not l.startswith(("set ", "cd "))]
    return commands[-1] if commands else ""


def installed_packages(root: pathlib.Path) -> list:
    """The Debian packages of scripts/deps.sh's list."""
    deps = root / "scripts" / "deps.sh"
    if not deps.exists():
        return []
    listed = re.search(r"^packages=\((.*?)^\)", deps.read_text(encoding="utf-8"), re.M | re.S)
    return listed.group(1).split() if listed else []


def section(text: str, heading: str) -> str:
    """The text under a level-two heading, up to the next one."""
    found = re.search(r"^## %s\n(.*?)(?=^## |\Z)" % re.escape(heading), text, re.M | re.S)
    return found.group(1) if found else ""


def command_lines(text: str) -> set:
    """The lines of a document's code: indented blocks and fenced ones."""
    found, fenced = set(), False
    for line in text.splitlines():
        if line.strip().startswith("```"):
            fenced = not fenced
        elif fenced or line.startswith("    "):
            found.add(line.strip().removeprefix("$ "))
    return found


def exists(root: pathlib.Path, path: str) -> bool:
    target = root / path.rstrip("/")
    return target.exists() or any(target.with_name(target.name + ext).exists() for ext in (".h", ".cpp"))


def faults_of(root: pathlib.Path) -> list:
    faults = []
    defined = set()
    for source in (root / "bench").rglob("*.cpp"):
        defined.update(BENCHMARK_DEFINED.findall(source.read_text(encoding="utf-8")))
    written = re.compile(r"(?<![\w./-])(?:\./)?((?:%s)/%s)" % ("|".join(map(re.escape, top_folders(root))), PATH_TAIL))

    documents = sorted({p for pattern in DOCUMENTS for p in root.glob(pattern)})
    for document in documents:
        name = document.relative_to(root)
        text = document.read_text(encoding="utf-8")
        for target in sorted(set(LINK.findall(text))):
            if re.match(r"[a-z]+:", target):
                continue  # a web address
            path, _, anchor = target.partition("#")
            linked = (document.parent / path) if path else document
            if not linked.exists():
                faults.append(f"{name}: link to {target}: no such file")
            elif anchor and linked.suffix == ".md" and anchor not in headings(linked):
                faults.append(f"{name}: link to {target}: no such heading")
        for path in sorted(set(written.findall(text))):
            path = path.rstrip(".")
            if any(c in path for c in "<>…*{$"):
                continue  # a pattern, not a path
            if not exists(root, path):
                faults.append(f"{name}: {path}: no such file or folder")
        for folder, rest in FOLDER_ROW.findall(text):
            if folder in NOT_CODE or not (root / folder / "CMakeLists.txt").exists():
                continue
            for source in sorted(set(BARE_SOURCE.findall(rest))):
                if not exists(root, f"{folder}/{source}"):
                    faults.append(f"{name}: {folder}/{source}: no such file in the row of {folder}/")
        for benchmark in sorted(set(BENCHMARK_NAMED.findall(text))):
            if benchmark not in defined:
                faults.append(f"{name}: {benchmark}: no such benchmark in bench/")

    readme = root / "README.md"
    text = readme.read_text(encoding="utf-8") if readme.exists() else ""
    commands = command_lines(text)
    for command in (START_COMMAND, ci_test_command(root)):
        if command not in commands:
            faults.append(f"README.md: does not give the command line {command!r}")
    named = set(re.findall(r"`([^`]+)`", section(text, "Dependencies")))
    for package in installed_packages(root):
        if package not in named:
            faults.append(f"README.md: scripts/deps.sh installs {package}, which Dependencies does not name")
    return faults


def main(root: pathlib.Path) -> int:
    faults = faults_of(root)
    for fault in faults:
        print(fault)
    return 1 if faults else 0


def self_test() -> int:
    """A clean planted tree passes; each kind of fault planted in it is seen."""
    import tempfile
    with tempfile.TemporaryDirectory() as tmp:
        root = pathlib.Path(tmp)
        for folder in ("bench", "docs", "textio", ".ci", "scripts"):
            (root / folder).mkdir()
        (root / ".ci" / "run").write_text("#!/bin/sh\nset -e\ncd \"$(dirname \"$0\")/..\"\nbash scripts/test.sh\n")
        (root / "bench" / "b.cpp").write_text("BENCHMARK(BM_Open)->Arg(1);\nBENCHMARK_CAPTURE(BM_Lab, dec4, 4);\n")
        (root / "textio" / "split.h").write_text("")
        (root / "textio" / "CMakeLists.txt").write_text("")
        for script in ("run.sh", "test.sh"):
            (root / "scripts" / script).write_text("")
        (root / "scripts" / "deps.sh").write_text("packages=(\n  cmake libflint-dev\n)\n")
        developing = ("# Where things live\n\n[Up](../README.md#two-commands)\n\n| Folder | Job |\n|---|---|\n"
                      "| `textio/` | the splitters (`split.h`, `split`), `gauss-solve`'s reader |\n")
        (root / "docs" / "DEVELOPING.md").write_text(developing)
        clean = ("# gauss\n\n## Two commands\n\n    bash scripts/run.sh\n\n    bash scripts/test.sh\n\n"
                 "The splitters are in `textio/split` (`textio/split.h`), see textio/.\n"
                 "`BM_Open/254` and `BM_Lab/dec4`; [the map](docs/DEVELOPING.md#where-things-live).\n"
                 "`build/cli/gauss-solve` and `fuzz/<target>/` are no paths of the tree.\n"
                 "\n## Dependencies\n\n| `cmake` | the build |\n| `libflint-dev` | the check |\n")
        (root / "README.md").write_text(clean)
        if faults_of(root):
            print("a clean tree has faults:", faults_of(root))
            return 1
        planted = {
            "a broken link": clean + "[x](docs/GONE.md)\n",
            "a broken anchor": clean + "[x](docs/DEVELOPING.md#nowhere)\n",
            "a path that moved": clean + "The reader is `textio/reader.cpp`.\n",
            "a benchmark gone": clean + "`BM_Close/254`\n",
            "the test command lost": clean.replace("    bash scripts/test.sh\n", ""),
            "the start command lost": clean.replace("    bash scripts/run.sh\n", ""),
            "a package without its reason": clean.replace("| `libflint-dev` | the check |\n", ""),
        }
        for what, text in planted.items():
            (root / "README.md").write_text(text)
            if not faults_of(root):
                print(f"{what} went unseen")
                return 1
        (root / "README.md").write_text(clean)
        (root / "docs" / "DEVELOPING.md").write_text(developing.replace("`split`", "`splitter`"))
        if not faults_of(root):
            print("a file the map names in its folder's row, gone, went unseen")
            return 1
    return 0


if __name__ == "__main__":
    if sys.argv[1:] == ["--self-test"]:
        sys.exit(self_test())
    sys.exit(main(pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".")))
