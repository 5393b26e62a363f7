"""The engine's folders stand in layers: the GL back end knows no node, the nodes stand on the
scene, the device side (windows, offscreen surfaces, the pacer) stays out of the library side."""
import os
import unittest

from test_include_graph import ROOT, includes, resolve, sources

# What each engine folder may include besides itself. scene and actions are one tier: nodes
# run actions and actions move nodes.
ALLOWED = {
    "base": set(),
    "support": {"base"},
    "input": {"base"},
    "audio": {"base", "support"},
    "render": {"base", "support"},
    "scene": {"base", "support", "render", "input", "actions"},
    "actions": {"base", "scene"},
    "nodes": {"base", "support", "render", "scene", "actions"},
    "ui": {"base", "support", "render", "scene", "actions", "input", "nodes"},
    "platform": {"base", "support", "render", "scene", "actions", "input", "nodes", "ui", "audio"},
    "device": {"base", "render"},
}
# Includes that break a rule today and are being taken out; each entry is one file's include.
PENDING = set()


def folder_of(path):
    parts = path.split(os.sep)
    return parts[1] if len(parts) > 2 and parts[0] == "engine" else None


def breaks(path, target):
    """Whether `path` (an engine file) may not include `target` (an engine file)."""
    own, other = folder_of(path), folder_of(target)
    if own is None or other is None or own == other:
        return False
    return other not in ALLOWED.get(own, set())


class EngineFolders(unittest.TestCase):
    def test_every_engine_folder_includes_only_the_folders_below_it(self):
        found = []
        for path in sources("engine"):
            for system, name in includes(path):
                target = None if system else resolve(path, name)
                if target and breaks(path, target) and (path, target) not in PENDING:
                    found.append(f"{path}: \"{name}\" -> {target}")
        self.assertEqual(found, [])

    def test_every_engine_folder_has_its_place_in_the_rules(self):
        folders = {folder_of(p) for p in sources("engine")} - {None}
        self.assertEqual(folders - set(ALLOWED), set())

    def test_pending_exceptions_are_still_needed(self):
        # An exception whose include is gone must leave the list, so the rule gets stricter.
        for path, target in PENDING:
            resolved = [resolve(path, n) for s, n in includes(path) if not s]
            self.assertIn(target, resolved, f"{path} no longer includes {target}: drop it from PENDING")

    def test_a_wrong_include_is_caught(self):
        cases = [
            ("engine/render/Texture2D.cpp", "engine/nodes/Sprite.h", True),
            ("engine/render/Renderer.cpp", "engine/actions/Action.h", True),
            ("engine/render/Renderer.cpp", "engine/scene/Node.h", True),
            ("engine/render/DrawStream.h", "engine/scene/View.h", True),
            ("engine/render/Renderer.cpp", "engine/ui/ScrollView.h", True),
            ("engine/base/Log.cpp", "engine/support/FileUtils.h", True),
            ("engine/device/WindowContext.cpp", "engine/scene/Director.h", True),
            ("engine/nodes/Sprite.cpp", "engine/render/Renderer.h", False),
            ("engine/ui/Menu.cpp", "engine/nodes/Sprite.h", False),
        ]
        for path, target, wrong in cases:
            with self.subTest(path=path, target=target):
                self.assertEqual(breaks(path, target), wrong)


if __name__ == "__main__":
    unittest.main()
