#!/usr/bin/env python3
"""The libraries' order, read from the build's own link graph.

Usage: check-link-layers.py [SOURCE_DIR]   (default: the tree this script is in)

Configures the tree in a scratch folder, reads the targets that CMake generated there (its file
API's codemodel) and fails, with the file and line of the offending command, when
  - a library of the programs depends on one that is not below it in the order
    platform -> dialogs, picture, settings, catalogue -> shared, delivery -> browser -> main
    (install, uninstall and the tools stand beside browser, on shared and dialogs);
  - a window-free library (platform, picture, settings, catalogue, delivery) is compiled with
    Qt's widgets, the web engine or the media player in reach;
  - a library outside tests/ and bench/ is in no layer of the table below.
Whatever line made the link, at any place in the tree, shows in the graph: a new link line
cannot pass by this check.
"""
import json
import os
import re
import subprocess
import sys
import tempfile

LAYERS = {
    "trovik_platform": 0,
    "trovik_dialogs": 1,
    "trovik_picture": 1,
    "trovik_settings": 1,
    "trovik_phone_catalogue": 1,
    "trovik_shared": 2,
    "trovik_delivery": 2,
    "trovik_browser": 3,
    "trovik_install": 3,
    "trovik_uninstall": 3,
    "trovik_catalogue": 3,  # tools/catalogue
    "trovik_admin": 3,  # tools/admin
    # The carried modules: only the wizard links them.
    "trovik_push_page_browser": 3,
    "trovik_tune_player": 3,
    "trovik_main": 4,
}
WINDOW_FREE = {
    "trovik_platform",
    "trovik_picture",
    "trovik_settings",
    "trovik_phone_catalogue",
    "trovik_delivery",
}
WINDOW_DEFINES = ("QT_WIDGETS_LIB", "QT_WEBENGINE", "QT_MULTIMEDIA")
# Folders whose targets are no part of a program: the tests' own libraries and the benchmarks.
OUTSIDE = ("tests", "bench")
LIBRARY_TYPES = {"STATIC_LIBRARY", "SHARED_LIBRARY", "MODULE_LIBRARY", "OBJECT_LIBRARY",
                 "INTERFACE_LIBRARY"}


def fail_hard(message):
    print(f"check-link-layers: {message}", file=sys.stderr)
    sys.exit(2)


def load(reply, name):
    with open(os.path.join(reply, name), encoding="utf-8") as f:
        return json.load(f)


def configure(source, build):
    """Generates the tree in `build` with the codemodel asked for; the tests and benchmarks
    stay out, as their targets are no part of the order."""
    query = os.path.join(build, ".cmake", "api", "v1", "query")
    os.makedirs(query)
    open(os.path.join(query, "codemodel-v2"), "w").close()
    run = subprocess.run(["cmake", "-S", source, "-B", build, "-G", "Ninja",
                          "-DCMAKE_BUILD_TYPE=Release", "-DTROVIK_TESTS=OFF",
                          "-DTROVIK_BENCH=OFF"], capture_output=True, text=True)
    if run.returncode != 0:
        sys.stderr.write(run.stdout + run.stderr)
        fail_hard(f"{source} does not configure")


def codemodel(build):
    reply = os.path.join(build, ".cmake", "api", "v1", "reply")
    try:
        indexes = sorted(n for n in os.listdir(reply) if n.startswith("index-"))
    except OSError:
        indexes = []
    if not indexes:
        fail_hard(f"no codemodel in {reply}: configure the build with the top CMakeLists.txt")
    index = load(reply, indexes[-1])
    for answer in index.get("reply", {}).values():
        if isinstance(answer, dict) and answer.get("kind") == "codemodel":
            return reply, load(reply, answer["jsonFile"])
    fail_hard(f"{indexes[-1]} holds no codemodel")


def place(target, backtrace, source_root):
    """file:line of the command behind a backtrace index, relative to the source folder."""
    graph = target.get("backtraceGraph", {})
    nodes = graph.get("nodes", [])
    if backtrace is None or backtrace >= len(nodes):
        return os.path.join(target["paths"]["source"], "CMakeLists.txt")
    node = nodes[backtrace]
    path = graph["files"][node["file"]]
    if os.path.isabs(path):
        path = os.path.relpath(path, source_root)
    return f"{path}:{node.get('line', 0)}"


def link_lines(source_root):
    """Every target_link_libraries call of the tree: (file:line, target, arguments)."""
    calls = []
    for folder, subfolders, files in os.walk(source_root):
        subfolders[:] = [d for d in subfolders if not d.startswith((".", "build"))]
        for name in files:
            if name != "CMakeLists.txt" and not name.endswith(".cmake"):
                continue
            path = os.path.join(folder, name)
            with open(path, encoding="utf-8") as f:
                text = f.read()
            for match in re.finditer(r"\btarget_link_libraries\s*\(([^)]*)\)", text):
                words = re.sub(r"#[^\n]*", "", match.group(1)).split()
                line = text.count("\n", 0, match.start()) + 1
                if words:
                    calls.append((f"{os.path.relpath(path, source_root)}:{line}", words[0],
                                  words[1:]))
    return calls


def link_place(calls, target, dependency):
    """Where the tree links `target` to `dependency`; the codemodel keeps no place for a link."""
    for where, name, words in calls:
        if name == target["name"] and dependency in words:
            return where
    return f"{target['paths']['source']}/CMakeLists.txt (linked through a variable or function)"


def main():
    if len(sys.argv) > 2:
        fail_hard("usage: check-link-layers.py [SOURCE_DIR]")
    here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    source = os.path.realpath(sys.argv[1] if len(sys.argv) == 2 else here)
    with tempfile.TemporaryDirectory(prefix="trovik-layers.") as build:
        configure(source, build)
        return check(*codemodel(build))


def check(reply, model):
    source_root = model["paths"]["source"]
    config = model["configurations"][0]
    targets = {}
    for entry in config["targets"]:
        targets[entry["id"]] = load(reply, entry["jsonFile"])
    if not any(t["name"] in LAYERS for t in targets.values()):
        fail_hard("the codemodel holds none of the programs' libraries")

    problems = []
    calls = link_lines(source_root)
    for target in targets.values():
        name, folder = target["name"], target["paths"]["source"]
        if target["type"] not in LIBRARY_TYPES or folder.split("/")[0] in OUTSIDE:
            continue
        if name not in LAYERS:
            problems.append(f"{folder}/CMakeLists.txt: {name} is in no layer: give it one in "
                            "scripts/check-link-layers.py")
            continue
        for dependency in target.get("dependencies", []):
            other = targets.get(dependency["id"])
            if other is None or other["name"] not in LAYERS:
                continue
            if LAYERS[other["name"]] >= LAYERS[name]:
                problems.append(
                    f"{link_place(calls, target, other['name'])}: {name} (layer "
                    f"{LAYERS[name]}) links {other['name']} (layer {LAYERS[other['name']]}), "
                    "which is not below it")
        if name in WINDOW_FREE:
            seen = set()
            for group in target.get("compileGroups", []):
                for define in group.get("defines", []):
                    text = define["define"]
                    if text.startswith(WINDOW_DEFINES) and text not in seen:
                        seen.add(text)
                        problems.append(
                            f"{place(target, define.get('backtrace'), source_root)}: {name} is "
                            f"window-free but is built with {text.split('=')[0]} in reach")

    for problem in sorted(problems):
        print(problem, file=sys.stderr)
    if problems:
        return 1
    print(f"check-link-layers: {sum(t['name'] in LAYERS for t in targets.values())} libraries "
          "in order")
    return 0


if __name__ == "__main__":
    sys.exit(main())
