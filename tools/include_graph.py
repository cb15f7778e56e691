#!/usr/bin/env python3
"""Checks the include graph of src/: prints every cycle between modules and
every include that goes against the layers, and exits non-zero if it found any.

A module is a header and its source files of the same name (rules/sowing.h and
rules/sowing.cpp); a file that implements another module's header (such as
ui/help_text.cpp) belongs to that module. Each folder may include only from
itself and from the folders listed for it below, and only the folders that are
doors to the system (platform, gfx, input) may include SDL or call it.

    python3 tools/include_graph.py [SOURCE_FOLDER]
"""

import os
import re
import sys

# Folder -> the folders it may include from, besides itself.
LAYERS = {
    "platform": set(),
    "rules": set(),
    "cpu": {"rules"},
    "input": {"platform"},
    "gfx": {"platform", "rules"},
    "ui": {"platform", "input", "rules", "gfx"},
    "app": {"platform", "input", "rules", "cpu", "gfx", "ui"},
}

# SDL is reached only through these; the rules and the search run with no
# screen, and the menus and the game loop go through the doors.
SDL_DOORS = {"platform", "gfx", "input"}

LOCAL_INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
SYSTEM_INCLUDE = re.compile(r"^\s*#\s*include\s+<([^>]+)>", re.M)
# A call of SDL (SDL_Init, IMG_Load...) reached through another module's header.
SDL_CALL = re.compile(r"\b((?:SDL|IMG)_[A-Za-z_]+)\s*\(")
COMMENT = re.compile(r"//[^\n]*|/\*.*?\*/", re.S)


def module_of(path):
    return os.path.splitext(path)[0]


def read_sources(root):
    files = {}
    for folder, _, names in os.walk(root):
        for name in names:
            if name.endswith((".h", ".cpp")):
                full = os.path.join(folder, name)
                rel = os.path.relpath(full, root).replace(os.sep, "/")
                with open(full, encoding="utf-8") as f:
                    files[rel] = f.read()
    return files


def find_cycles(graph):
    """Strongly connected components of more than one module (Tarjan)."""
    index, low, on_stack, stack, found = {}, {}, set(), [], []
    counter = [0]

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on_stack.add(v)
        for w in sorted(graph.get(v, ())):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on_stack:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            component = []
            while True:
                w = stack.pop()
                on_stack.discard(w)
                component.append(w)
                if w == v:
                    break
            if len(component) > 1:
                found.append(sorted(component))

    for v in sorted(graph):
        if v not in index:
            visit(v)
    return found


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "src")
    files = read_sources(root)
    problems = []

    # A source file whose own header is missing implements the first header it includes.
    owner = {}
    for path, text in files.items():
        module = module_of(path)
        if path.endswith(".cpp") and module + ".h" not in files:
            first = LOCAL_INCLUDE.search(text)
            if first and first.group(1) in files:
                module = module_of(first.group(1))
        owner[path] = module

    graph = {}
    for path, text in sorted(files.items()):
        folder = path.split("/")[0]
        module = owner[path]
        graph.setdefault(module, set())
        for target in LOCAL_INCLUDE.findall(text):
            if target not in files:
                problems.append(f"{path}: includes {target}, which is not in src/")
                continue
            target_folder = target.split("/")[0]
            if target_folder != folder and target_folder not in LAYERS.get(folder, set()):
                problems.append(f"layer: {path} ({folder}) includes {target} ({target_folder})")
            target_module = owner.get(target, module_of(target))
            if target_module != module:
                graph[module].add(target_module)
        if folder not in SDL_DOORS:
            for target in SYSTEM_INCLUDE.findall(text):
                if target.startswith("SDL"):
                    problems.append(f"layer: {path} ({folder}) includes <{target}>")
            for call in sorted(set(SDL_CALL.findall(COMMENT.sub("", text)))):
                problems.append(f"layer: {path} ({folder}) calls {call}")

    for cycle in find_cycles(graph):
        problems.append("cycle: " + " <-> ".join(cycle))

    for problem in problems:
        print(problem)
    modules = len(graph)
    edges = sum(len(targets) for targets in graph.values())
    if problems:
        print(f"{len(problems)} problem(s) in the include graph of {modules} modules")
        return 1
    print(f"include graph of src/: {modules} modules, {edges} includes between them, "
          "no cycle, no layer crossed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
