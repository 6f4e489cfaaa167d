#!/usr/bin/env python3
"""tools/include_graph.py on tiny trees: each case one include that a build must keep or refuse."""
import importlib.util
import os
import subprocess
import sys
import tempfile
import unittest

TOOL = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "include_graph.py")
spec = importlib.util.spec_from_file_location("include_graph", TOOL)
graph = importlib.util.module_from_spec(spec)
spec.loader.exec_module(graph)

# Headers every case's tree holds, besides the including file of the case.
HEADERS = ["platform/core/Component.h", "platform/physics/internal/PhysicsWorldImpl.h", "match/Ball.h",
           "players/Player.h", "presentation/ProgressBarBehaviour.h", "presentation/MyCamera.h",
           "texts/Texts.h", "frontend/Menu2.h", "scenes/SceneTable.h"]

# (including file, its include line, the words of the problem or None when it is allowed)
CASES = [
    ("platform/core/Scene.cpp", '#include "platform/core/Component.h"', None),
    ("platform/core/Scene.cpp", '#include "match/Ball.h"', "the engine includes the game"),
    ("platform/core/Scene.cpp", '#include "../../match/Ball.h"', "the engine includes the game"),
    ("platform/core/Scene.cpp", '#include "Component.h"', None),
    ("platform/physics/PhysicsWorld.cpp", '#include "platform/physics/internal/PhysicsWorldImpl.h"', None),
    ("platform/physics/PhysicsWorld.h", '#include "platform/physics/internal/PhysicsWorldImpl.h"',
     "a public engine header includes an internal engine header"),
    ("platform/physics/internal/Bodies.h", '#include "platform/physics/internal/PhysicsWorldImpl.h"', None),
    ("match/Goal.cpp", '#include "platform/physics/internal/PhysicsWorldImpl.h"',
     "a game file includes an internal engine header"),
    ("platform/physics/Rigidbody.cpp", "#include <btBulletDynamicsCommon.h>", None),
    ("platform/physics/internal/Bodies.h", "#include <btBulletDynamicsCommon.h>", None),
    ("platform/physics/Rigidbody.h", "#include <btBulletDynamicsCommon.h>", "a backend's header"),
    ("match/Goal.cpp", "#include <SDL.h>", "a backend's header"),
    ("match/Goal.cpp", "#include <glm/glm.hpp>", None),
    ("match/Goal.cpp", '#include "players/Player.h"', None),
    ("players/Player.cpp", '#include "match/Ball.h"', None),
    ("match/Goal.cpp", '#include "texts/Texts.h"', None),
    ("match/Goal.cpp", '#include "frontend/Menu2.h"', "runs up from match/ (floor 3) to frontend/ (floor 6)"),
    ("match/Goal.cpp", '#include "../frontend/Menu2.h"', "runs up from match/"),
    ("players/Player.cpp", '#include "../players/Player.h"', "a path through '..'"),
    ("players/Player.cpp", '#include "presentation/ProgressBarBehaviour.h"', None),
    ("players/Player.cpp", '#include "presentation/MyCamera.h"', "runs up from players/"),
    ("players/PlayerKicks.cpp", '#include "presentation/ProgressBarBehaviour.h"', "runs up from players/"),
    ("texts/Texts.cpp", '#include "match/Ball.h"', "runs up from texts/"),
    ("scenes/MatchScene.cpp", '#include "frontend/Menu2.h"', None),
    ("match/Goal.cpp", '#include "match/Nowhere.h"', "reaches no file under src/"),
    ("match/Goal.cpp", '#include "../../tests/Fixture.h"', "reaches no file under src/"),
    ("tunnel/Dig.cpp", '#include "match/Ball.h"', "folder tunnel/ is on no floor"),
]


def tree(root, files):
    for rel, text in files.items():
        path = os.path.join(root, "src", rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)


class IncludeRules(unittest.TestCase):
    def test_each_include_is_kept_or_refused_by_its_rule(self):
        for rel, line, problem in CASES:
            with self.subTest(file=rel, include=line), tempfile.TemporaryDirectory() as root:
                files = {h: "#pragma once\n" for h in HEADERS}
                files[rel] = f"// {rel}\n{line}\n"
                files["../tests/Fixture.h"] = "#pragma once\n"  # beside src/, not in it
                tree(root, files)
                _, found = graph.check_includes(os.path.join(root, "src"))
                if problem is None:
                    self.assertEqual(found, [])
                else:
                    # A relative path that runs up is told twice: as a path and as a floor.
                    self.assertTrue(found and all(f.startswith(f"src/{rel}:2: {line}: ") for f in found), found)
                    self.assertTrue(any(problem in f for f in found), found)

    def test_the_graph_counts_includes_from_folder_to_folder(self):
        with tempfile.TemporaryDirectory() as root:
            files = {h: "#pragma once\n" for h in HEADERS}
            files["scenes/MatchScene.cpp"] = '#include "match/Ball.h"\n#include "../match/Ball.h"\n#include "scenes/SceneTable.h"\n'
            tree(root, files)
            edges, _ = graph.check_includes(os.path.join(root, "src"))
            self.assertEqual(edges, {("scenes", "match"): 2})


class CaseClashes(unittest.TestCase):
    CASES = [
        (["src/frontend/MenuStart.h", "src/frontend/Menustart.h"], ["src/frontend/Menustart.h: differs only in case"]),
        (["src/Frontend/A.h", "src/frontend/A.h"], ["src/frontend: differs only in case"]),
        (["src/frontend/MenuStart.h", "src/frontend/MenustartScreenSize.h", "src/match/MenuStart.h"], []),
    ]

    def test_paths_and_folders_that_differ_only_in_case_are_refused(self):
        for paths, problems in self.CASES:
            with self.subTest(paths=paths):
                found = graph.check_case(paths)
                self.assertEqual(len(found), len(problems), found)
                for f, p in zip(found, problems):
                    self.assertTrue(f.startswith(p), f)


class TheCommand(unittest.TestCase):
    def run_tool(self, files, *flags):
        with tempfile.TemporaryDirectory() as root:
            tree(root, files)
            return subprocess.run([sys.executable, TOOL, "--root", root, *flags], capture_output=True, text=True)

    def test_it_fails_on_a_problem_and_passes_a_clean_tree(self):
        bad = self.run_tool({"platform/core/Scene.cpp": '#include "match/Ball.h"\n', "match/Ball.h": ""})
        self.assertEqual(bad.returncode, 1, bad.stdout)
        self.assertIn("platform -> match  1", bad.stdout)
        self.assertIn("the engine includes the game", bad.stdout)
        good = self.run_tool({"match/Ball.cpp": '#include "match/Ball.h"\n', "match/Ball.h": ""})
        self.assertEqual(good.returncode, 0, good.stdout)
        self.assertIn("include_graph: 0 problem(s)", good.stdout)

    def test_outside_git_it_reads_the_tree_for_clashes(self):
        clash = self.run_tool({"frontend/Menustart.h": "", "frontend/MenuStart.h": ""}, "--only", "case")
        self.assertEqual(clash.returncode, 1, clash.stdout)
        self.assertIn("differs only in case", clash.stdout)


if __name__ == "__main__":
    unittest.main()
