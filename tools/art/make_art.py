#!/usr/bin/env python3
"""Writes the game's pictures into content/art (or the folder given).

Every module of this folder named *_art.py has a function make(out) that writes its family
of pictures below `out` and returns the resource paths it wrote (without ".svg"). The pictures
are committed; scripts/test.sh checks that running this again changes none of them.

    python3 tools/art/make_art.py [OUT]
"""
import importlib
import pathlib
import sys

HERE = pathlib.Path(__file__).resolve().parent


def main():
    out = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else HERE.parents[1] / "content" / "art"
    sys.path.insert(0, str(HERE))
    written = []
    for module in sorted(HERE.glob("*_art.py")):
        if module.stem == "make_art":
            continue
        family = importlib.import_module(module.stem)
        written += family.make(out)
    dupes = {p for p in written if written.count(p) > 1}
    if dupes:
        sys.exit(f"pictures written twice: {sorted(dupes)}")
    print(f"{len(written)} pictures")


if __name__ == "__main__":
    main()
