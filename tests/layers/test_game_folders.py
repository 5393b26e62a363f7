"""The game's folders: the scenes are leaves that only the road builds, the lower folders see
nothing of the scenes, and no game file talks to GL itself (it draws through the engine)."""
import os
import re
import unittest

from test_include_graph import ROOT, includes, resolve, sources

SCENE_FOLDERS = ["front", "kitchen", "picnic", "keepsakes", "showcase"]
# Files that may build or name any scene: the road and the launch.
ROAD = {"Classes/shell/GameController.cpp", "Classes/shell/AppDelegate.cpp"}
# Headers of scene folders that are shared pieces, not scenes.
SHARED_PIECES = {
    "Classes/kitchen/StationLayer.h",
    "Classes/keepsakes/ShareBar.h",
    "Classes/keepsakes/ShareScene.h",
    "Classes/keepsakes/FavManager.h",
    "Classes/keepsakes/AlumnAdapter.h",
    "Classes/keepsakes/UIActionSheetAdapter.h",
}
GL_CALL = re.compile(r"\bgl[A-Z]\w*\s*\(")
COMMENT = re.compile(r"//[^\n]*|/\*.*?\*/", re.S)


def game_folder(path):
    """'kitchen/burger', 'shell', ... for a game file; None outside the game."""
    parts = path.split(os.sep)
    if parts[0] != "Classes" or len(parts) < 3:
        return None
    return "/".join(parts[1:-1])


def top(folder):
    return folder.split("/")[0]


def breaks(path, target):
    """Whether game file `path` may not include game file `target`."""
    own, other = game_folder(path), game_folder(target)
    if own is None or other is None or own == other or path in ROAD:
        return False
    if top(own) == "utils":
        return top(other) != "utils"
    if own == "data":
        return other not in ("data", "utils") and top(other) != "utils"
    if top(other) in SCENE_FOLDERS and target not in SHARED_PIECES:
        # A scene folder's scenes are seen by no other folder, sub-folders included.
        return True
    if own in ("shell",) and top(other) in SCENE_FOLDERS:
        return True
    return False


class GameFolders(unittest.TestCase):
    def test_every_game_file_includes_only_what_its_folder_may_see(self):
        found = []
        for path in sources("Classes"):
            for system, name in includes(path):
                target = None if system else resolve(path, name)
                if target and breaks(path, target):
                    found.append(f"{path}: \"{name}\" -> {target}")
        self.assertEqual(found, [])

    def test_no_game_or_entry_point_file_calls_gl(self):
        found = []
        for folder in ("Classes", "jni"):
            for path in sources(folder):
                with open(os.path.join(ROOT, path), encoding="utf-8") as f:
                    code = COMMENT.sub("", f.read())
                if GL_CALL.search(code):
                    found.append(path)
        self.assertEqual(found, [])

    def test_every_game_folder_names_its_scenes(self):
        missing = []
        for base, dirs, files in os.walk(os.path.join(ROOT, "Classes")):
            if any(f.endswith(".h") for f in files) and "README.md" not in files and "kit" not in base:
                missing.append(os.path.relpath(base, ROOT))
        self.assertEqual(missing, [])

    def test_a_wrong_include_is_caught(self):
        cases = [
            ("Classes/kitchen/burger/BakeMeat.cpp", "Classes/kitchen/hotdog/CutSingle.h", True),
            ("Classes/picnic/ChooseEatFood.cpp", "Classes/front/MainMenu.h", True),
            ("Classes/shell/SoundPlayer.cpp", "Classes/picnic/EatFoodOutside.h", True),
            ("Classes/data/DataManager.cpp", "Classes/shell/GameController.h", True),
            ("Classes/utils/SMMenu.cpp", "Classes/shell/SoundPlayer.h", True),
            ("Classes/kitchen/burger/BakeMeat.cpp", "Classes/kitchen/StationLayer.h", False),
            ("Classes/kitchen/burger/HamburgerShare.cpp", "Classes/keepsakes/ShareScene.h", False),
            ("Classes/shell/GameController.cpp", "Classes/picnic/PlayingOutside.h", False),
            ("Classes/front/ChooseFood.cpp", "Classes/shell/GameController.h", False),
        ]
        for path, target, wrong in cases:
            with self.subTest(path=path, target=target):
                self.assertEqual(breaks(path, target), wrong)
        self.assertIsNotNone(GL_CALL.search("    glDrawArrays(GL_TRIANGLES, 0, 3);"))
        self.assertIsNone(GL_CALL.search("brush_->setBlendFunc(GL_ONE, GL_ZERO);"))


if __name__ == "__main__":
    unittest.main()
