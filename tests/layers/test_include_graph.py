"""The include graph of the sources: which layer may see which.

Quoted includes are resolved the way the build's include paths resolve them (the including
file's folder first, then each layer's root); angle includes are system headers.
"""
import os
import re
import unittest

ROOT = os.environ.get("PICNIC_SOURCE_DIR") or os.path.abspath(
    os.path.join(os.path.dirname(__file__), "..", ".."))

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc")
# Where a quoted include may come from, in the order the build searches.
INCLUDE_ROOTS = ["Classes", "engine", ""]


def sources(folder):
    top = os.path.join(ROOT, folder)
    for base, _, files in os.walk(top):
        for name in sorted(files):
            if name.endswith(SOURCE_SUFFIXES):
                yield os.path.relpath(os.path.join(base, name), ROOT)


def includes(path):
    with open(os.path.join(ROOT, path), encoding="utf-8") as f:
        text = f.read()
    return [(kind == "<", name) for kind, name in INCLUDE.findall(text)]


def resolve(including, name):
    """The repository path a quoted include names, or None when it is not ours."""
    for root in [os.path.dirname(including)] + INCLUDE_ROOTS:
        candidate = os.path.normpath(os.path.join(root, name))
        if os.path.isfile(os.path.join(ROOT, candidate)):
            return candidate
    return None


def inside(path, folder):
    return path == folder or path.startswith(folder + os.sep)


def reaches_jni(path, chain, seen=None):
    """The include chain from `path` to <jni.h>, or None."""
    seen = set() if seen is None else seen
    if path in seen:
        return None
    seen.add(path)
    for system, name in includes(path):
        if system:
            if name == "jni.h":
                return chain + ["<jni.h>"]
            continue
        target = resolve(path, name)
        if target:
            found = reaches_jni(target, chain + [target], seen)
            if found:
                return found
    return None


class IncludeGraph(unittest.TestCase):
    def test_no_engine_file_includes_anything_outside_the_engine(self):
        found = []
        for path in sources("engine"):
            for system, name in includes(path):
                if system:
                    continue
                target = resolve(path, name)
                if target is None or not inside(target, "engine"):
                    found.append(f"{path}: \"{name}\" -> {target}")
        self.assertEqual(found, [])

    def test_no_reusable_piece_includes_a_scene_or_game_header_above_it(self):
        found = []
        for path in sources(os.path.join("Classes", "utils")):
            for system, name in includes(path):
                target = None if system else resolve(path, name)
                if target and inside(target, "Classes") and not inside(target, os.path.join("Classes", "utils")):
                    found.append(f"{path}: \"{name}\" -> {target}")
        self.assertEqual(found, [])

    def test_no_game_file_includes_a_jni_header(self):
        found = []
        for path in sources("Classes"):
            chain = reaches_jni(path, [path])
            if chain:
                found.append(" -> ".join(chain))
        self.assertEqual(found, [])

    def test_the_resolver_sees_a_piece_that_reaches_up(self):
        # Guards the two checks above against a resolver that finds nothing.
        self.assertEqual(resolve("Classes/utils/SMMenu.cpp", "shell/SoundPlayer.h"), "Classes/shell/SoundPlayer.h")
        self.assertEqual(resolve("engine/nodes/Sprite.cpp", "scene/Node.h"), "engine/scene/Node.h")
        self.assertEqual(reaches_jni("jni/utils/SystemFunctionManager.h", []), ["<jni.h>"])


if __name__ == "__main__":
    unittest.main()
