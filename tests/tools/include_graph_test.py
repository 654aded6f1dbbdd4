"""The include-graph check on small made-up trees: what it must refuse and what it lets pass."""
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "include_graph.py")


def check(files):
    """Runs the check on a tree of {path: text}; returns (exit status, output)."""
    with tempfile.TemporaryDirectory() as root:
        for path, text in files.items():
            os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
            with open(os.path.join(root, path), "w") as f:
                f.write(text)
        dot = os.path.join(root, "graph.dot")
        run = subprocess.run([sys.executable, SCRIPT, "--root", root, "--dot", dot],
                             capture_output=True, text=True)
        with open(dot) as f:
            return run.returncode, run.stdout + run.stderr, f.read()


BASE = {
    "engine/World.h": "#pragma once\n",
    "engine/World.cpp": '#include "engine/World.h"\n#include <vector>\n',
    "engine/platform/Services.h": '#include "engine/World.h"\n',
    "progression/MainManager.h": '#include "engine/World.h"\n',
    "levels/lines/LevelManager.h": '#include "progression/MainManager.h"\n',
    "levels/lines/LevelManager.cpp": '#include "LevelManager.h"\n#include "Generated.h"\n',
    "levels/drag/DragDrop.h": '#include "engine/platform/Services.h"\n',
    "services/VideoScript.h": '#include "progression/MainManager.h"\n',
    "scene/GameScene.cpp": '#include "services/VideoScript.h"\n',
}


class IncludeGraph(unittest.TestCase):
    def test_downward_edges_pass_and_are_drawn(self):
        status, out, dot = check(BASE)
        self.assertEqual(status, 0, out)
        self.assertIn('"levels/lines" -> "progression"', dot)
        self.assertIn('"engine/platform" -> "engine"', dot)
        self.assertNotIn('"levels/lines" -> "levels/lines"', dot)  # its own folder, found beside it

    def test_faults_are_refused_with_the_include_that_makes_them(self):
        cases = [
            ("a circle through the engine",
             {"engine/World.cpp": '#include "engine/platform/Services.h"\n'},
             ["circle: engine <-> engine/platform",
              'upward edge engine -> engine/platform: engine/World.cpp:1 includes "engine/platform/Services.h"']),
            ("the progress reaching up to the services",
             {"progression/MainManager.cpp": '#include "../services/VideoScript.h"\n'},
             ["circle: progression <-> services",
              'upward edge progression -> services: progression/MainManager.cpp:1 includes "../services/VideoScript.h"']),
            ("the scene reaching up to a level kind",
             {"scene/GameScene.cpp": '#include "levels/lines/LevelManager.h"\n'},
             ['upward edge scene -> levels/lines: scene/GameScene.cpp:1']),
            ("one level kind using another",
             {"levels/drag/Uses.cpp": '  #  include "levels/lines/LevelManager.h"\n'},
             ['sideways edge levels/drag -> levels/lines: levels/drag/Uses.cpp:1']),
            ("a folder with no layer",
             {"gadgets/Gadget.cpp": '#include "engine/World.h"\n'},
             ["folder gadgets has no layer"]),
        ]
        for name, extra, faults in cases:
            with self.subTest(name):
                status, out, _ = check({**BASE, **extra})
                self.assertEqual(status, 1, out)
                for fault in faults:
                    self.assertIn(fault, out)


if __name__ == "__main__":
    unittest.main()
