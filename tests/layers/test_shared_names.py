"""Names that several layers use are written once, where the lowest of them can see it."""
import os
import re
import unittest

from test_include_graph import ROOT, sources

# Names that more than one layer uses: each must be written as a literal in one file only.
SHARED_NAMES = [
    "event_come_to_background",
    "event_come_to_foreground",
    "ApplicationWillEnterForeground",
    "NotifyGLViewWillLoseFocus",
    "NotifyRetainOffset",
    "actionsheetEvent",
]
COMMENT = re.compile(r"//[^\n]*|/\*.*?\*/", re.S)


class SharedNames(unittest.TestCase):
    def test_every_shared_notification_name_is_spelled_in_one_place(self):
        spelled = {name: [] for name in SHARED_NAMES}
        for folder in ("engine", "Classes", "jni"):
            for path in sources(folder):
                with open(os.path.join(ROOT, path), encoding="utf-8") as f:
                    code = COMMENT.sub("", f.read())
                for name in SHARED_NAMES:
                    if f'"{name}"' in code:
                        spelled[name].append(path)
        self.assertEqual({n: len(p) for n, p in spelled.items()}, {n: 1 for n in SHARED_NAMES}, spelled)


if __name__ == "__main__":
    unittest.main()
