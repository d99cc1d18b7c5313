#!/usr/bin/env python3
"""The layer check: a file may include headers of its own layer and of lower
ones, never of a higher one.

Layers, lowest first:
  common < platform < senders and install (the plot senders and the installer,
  programs of their own) < geometry < cad/words < cad/geomutil < cad/store
  < cad/geomutil/picking (the picks and the drawing scale, which read and
  draw the store) < cad/command < the families < cad/shell < cad/app < data, demo, bench,
  testing (tools and test support sit on top).
Vudo: marker/words (its words, messages and form stack) < marker/placement
(where a laid piece's points go) < marker/view (the numeric routines, the
view scales and every line and arc of the marker's drawing, on the screen,
the printer or the plot stream a plot pass opens) < the marker subsystems
(files, command, shell, output,
exchange: one layer, calling each other, as the settings readers of the
shell and the marker files do) < marker/app.
The families (cad/settings, cad/drafting, cad/pieces, cad/grading, cad/files,
cad/seams, cad/darts, cad/translate, cad/workspace, cad/plot, cad/digitizer,
cad/dxf) are one layer and may include each other. platform/qt stands above
platform; only the programs (*/app/), the benchmarks and tests may include it.
The path mapping (platform/paths) is its own library below common, whose
file layer maps every path through it.

Plain state may be included from anywhere: cad/program.h and every header
named *_state.h. A state header itself may include only state headers and
headers of lower layers; cad/program.h and marker/program.h only state
headers, geometry/tools.h and standard headers.

Test folders (tests/) and the build folders are not checked.

Where a lower layer must reach a higher one (the command engine's executors,
step operations and rubber-band figures, the store's object drawers, the
pick validation's crossing computations and grade-point pick by their
codes), it
dispatches through a table of plain function pointers in its own state,
filled at start-up by the higher one's Register... call, rather than
including the higher header this check refuses. A procedure whose subsystem
is not built yet is declared in its owner's folder, so that callers include
the right layer's header today, and its body refuses with
words::RefuseNotBuilt (message 135) until the owner is built. Each library
links only the lower libraries it calls.

  check_layers.py [ROOT]      checks the tree, lists each violation, exit 1 if any
  check_layers.py --self-test checks the order itself on a table of cases
"""

import os
import re
import sys

FAMILIES = ("settings", "drafting", "pieces", "grading", "files", "seams", "darts", "translate", "workspace",
            "plot", "digitizer", "dxf")

# Vudo's subsystems above its drawing; they call each other as Tamsu's families do.
MARKER_SUBSYSTEMS = ("files", "command", "shell", "output", "exchange")

# Folder prefix -> (rank, layer name); the longest matching prefix wins.
LAYERS = {
    "platform/paths.h": (-1, "platform/paths"),
    "platform/paths.cpp": (-1, "platform/paths"),
    "common": (0, "common"),
    "platform": (1, "platform"),
    "platform/qt": (2, "platform/qt"),
    "senders": (2.5, "senders"),
    "install": (2.5, "install"),
    "geometry": (3, "geometry"),
    "cad/words": (4, "cad/words"),
    "cad/geomutil": (5, "cad/geomutil"),
    "cad/store": (6, "cad/store"),
    "cad/geomutil/picking": (6.5, "cad/geomutil/picking"),
    "cad/command": (7, "cad/command"),
    **{"cad/" + f: (8, "families") for f in FAMILIES},
    "cad/shell": (9, "cad/shell"),
    "cad/app": (10, "cad/app"),
    "marker/words": (4, "marker/words"),
    "marker/placement": (4.5, "marker/placement"),
    "marker/view": (5, "marker/view"),
    **{"marker/" + f: (8, "marker subsystems") for f in MARKER_SUBSYSTEMS},
    "marker/app": (10, "marker/app"),
    "data": (11, "tools"),
    "demo": (11, "tools"),
    "bench": (11, "tools"),
    "testing": (11, "test support"),
}

# Component activation is the one way the programs reach Vorlix: it loads the
# library by class id and hands out its Tools, so it knows that one type.
EXEMPT = {
    ("platform/activation.h", "geometry/tools.h"),
    ("platform/activation.cpp", "geometry/vorlix_build_dir.h"),
}

PROGRAM_HEADERS = ("cad/program.h", "marker/program.h")
QT_FOLDER = "platform/qt"
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
SKIPPED_FOLDERS = {"tests", ".git"}


def layer_of(path):
    """(rank, name) of a repository path, or None outside the layered folders."""
    best = None
    for prefix, layer in LAYERS.items():
        if path == prefix or path.startswith(prefix + "/"):
            if best is None or len(prefix) > len(best[0]):
                best = (prefix, layer)
    return best[1] if best else None


def is_state(path):
    return path in PROGRAM_HEADERS or os.path.basename(path).endswith("_state.h")


def in_app(path):
    parts = path.split("/")
    return "app" in parts[:-1]


def verdict(includer, header):
    """None when `includer` may include `header` (both repository paths),
    else the reason it may not."""
    if includer in PROGRAM_HEADERS:
        if is_state(header) or header == "geometry/tools.h":
            return None
        return "%s includes only state headers and geometry/tools.h" % includer
    if (includer, header) in EXEMPT:
        return None
    if header.startswith(QT_FOLDER + "/") and not includer.startswith(QT_FOLDER + "/") and not in_app(includer) \
            and not includer.startswith("bench/"):
        return "only the programs include platform/qt"
    from_layer, to_layer = layer_of(includer), layer_of(header)
    if from_layer is None or to_layer is None:
        return None
    if is_state(includer):
        if is_state(header) or to_layer[0] < from_layer[0]:
            return None
        return "a state header includes only state headers and lower layers"
    if is_state(header) or to_layer[0] <= from_layer[0]:
        return None
    return "higher layer"


def resolve(root, includer, name):
    """The repository path an include names: beside the includer when such a
    file is there, else from the root."""
    beside = os.path.normpath(os.path.join(os.path.dirname(includer), name))
    if os.path.isfile(os.path.join(root, beside)):
        return beside.replace(os.sep, "/")
    return os.path.normpath(name).replace(os.sep, "/")


def sources(root):
    for folder, dirs, files in os.walk(root):
        rel = os.path.relpath(folder, root)
        dirs[:] = sorted(d for d in dirs
                         if d not in SKIPPED_FOLDERS and not (rel == "." and d.startswith("build")))
        for f in sorted(files):
            if f.endswith((".h", ".cpp")):
                yield os.path.normpath(os.path.join(rel, f)).replace(os.sep, "/")


def check(root):
    problems = []
    for path in sources(root):
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                if m.group(1) == "<":
                    continue  # standard and system headers are below every layer
                header = resolve(root, path, m.group(2))
                why = verdict(path, header)
                if why:
                    a, b = layer_of(path), layer_of(header)
                    problems.append("%s:%d: %s (%s) includes %s (%s): %s" % (
                        path, number, path if a is None else a[1], "-" if a is None else a[0],
                        header, "-" if b is None else b[1], why))
    return problems


# (including file, included header, allowed?)
SELF_TEST = [
    ("platform/canvas.cpp", "common/vb_error.h", True),
    ("common/vb_text_file.cpp", "platform/paths.h", True),
    ("cad/geomutil/picking/pick_validation.cpp", "cad/store/chains.h", True),
    ("cad/store/redraw.cpp", "cad/geomutil/picking/pick_validation.h", False),
    ("cad/geomutil/numeric.cpp", "cad/geomutil/picking/nearest_element.h", False),
    ("cad/command/router.cpp", "cad/geomutil/picking/pick_validation.h", True),
    ("platform/paths.cpp", "common/vb_error.h", False),
    ("common/vb_error.cpp", "platform/canvas.h", False),
    ("bench/bench_ui_repaint.cpp", "platform/qt/qt_windows.h", True),
    ("geometry/tools.cpp", "platform/paths.h", True),
    ("platform/system.cpp", "geometry/tools.h", False),
    ("cad/words/words.cpp", "geometry/tools.h", True),
    ("geometry/tools.cpp", "cad/words/words.h", False),
    ("cad/words/not_built.cpp", "cad/shell/messages.h", False),
    ("cad/geomutil/lookups.cpp", "cad/words/words.h", True),
    ("cad/words/words.cpp", "cad/geomutil/lookups.h", False),
    ("cad/store/chains.cpp", "cad/geomutil/spline.h", True),
    ("cad/geomutil/extents.cpp", "cad/store/element_store.h", False),
    ("cad/command/start.cpp", "cad/store/layers.h", True),
    ("cad/store/chains.cpp", "cad/command/journal.h", False),
    ("cad/store/layers.cpp", "cad/store/element_store.h", True),
    ("cad/drafting/draft.cpp", "cad/command/command.h", True),
    ("cad/command/execute.cpp", "cad/drafting/draft.h", False),
    ("cad/pieces/pieces.cpp", "cad/digitizer/digitizer.h", True),
    ("cad/digitizer/digitizer.cpp", "cad/pieces/pieces.h", True),
    ("cad/dxf/dxf.cpp", "cad/settings/settings.h", True),
    ("cad/grading/grading.cpp", "cad/shell/messages.h", False),
    ("cad/shell/startup.cpp", "cad/grading/grading.h", True),
    ("cad/shell/startup.cpp", "cad/app/app.h", False),
    ("cad/app/app.cpp", "cad/shell/startup.h", True),
    ("cad/app/app.cpp", "platform/qt/qt_windows.h", True),
    ("marker/app/main.cpp", "platform/qt/qt_windows.h", True),
    ("platform/qt/ui_demo.cpp", "platform/qt/qt_windows.h", True),
    ("platform/qt/qt_windows.cpp", "platform/ui_model.h", True),
    ("platform/ui_model.cpp", "platform/qt/qt_windows.h", False),
    ("cad/shell/main_window.cpp", "platform/qt/qt_windows.h", False),
    ("demo/vorlix_demo.cpp", "platform/qt/qt_windows.h", False),
    ("platform/qt/qt_windows.cpp", "geometry/tools.h", False),
    ("bench/bench_store.cpp", "cad/shell/startup.h", True),
    ("data/words/build_word_file.cpp", "cad/words/words.h", True),
    ("testing/program_fixture.h", "cad/shell/shell.h", True),
    ("cad/app/app.cpp", "testing/temp_drive.h", False),
    ("cad/store/chains.cpp", "cad/program.h", True),
    ("common/vb_error.cpp", "cad/program.h", True),
    ("cad/geomutil/lookups.cpp", "cad/command/command_state.h", True),
    ("cad/words/words.cpp", "cad/shell/shell_state.h", True),
    ("cad/store/store_state.h", "cad/geomutil/geomutil_state.h", True),
    ("cad/store/store_state.h", "cad/command/command_state.h", True),
    ("cad/store/store_state.h", "cad/geomutil/extents.h", True),
    ("cad/store/store_state.h", "common/vb_array.h", True),
    ("cad/store/store_state.h", "cad/store/element_store.h", False),
    ("cad/store/store_state.h", "cad/command/command.h", False),
    ("cad/program.h", "cad/store/store_state.h", True),
    ("cad/program.h", "cad/geomutil/pick_state.h", True),
    ("cad/program.h", "geometry/tools.h", True),
    ("cad/program.h", "cad/store/element_store.h", False),
    ("cad/program.h", "common/vb_array.h", False),
    ("marker/shell/startup.cpp", "marker/words/messages.h", True),
    ("marker/words/messages.cpp", "marker/shell/panels.h", False),
    ("marker/words/forms.cpp", "marker/shell/shell_state.h", True),
    ("marker/shell/panels.cpp", "marker/view/quit.h", True),
    ("marker/view/quit.cpp", "marker/shell/settings_files.h", False),
    ("marker/view/draw.cpp", "marker/words/messages.h", True),
    ("marker/view/draw.cpp", "marker/output/plot_writers.h", False),
    ("marker/words/words.cpp", "marker/view/texts.h", False),
    ("marker/view/views.cpp", "marker/files/garments.h", False),
    ("marker/files/garments.cpp", "marker/view/views.h", True),
    ("marker/files/garments.cpp", "marker/shell/settings_files.h", True),
    ("marker/command/assortment.cpp", "marker/files/garments.h", True),
    ("marker/output/plot.cpp", "marker/view/draw.h", True),
    ("marker/view/view_state.h", "platform/plot_recorder.h", True),
    ("marker/files/files_state.h", "marker/shell/startup.h", False),
    ("marker/shell/startup.cpp", "marker/app/app.h", False),
    ("marker/app/app.cpp", "marker/shell/startup.h", True),
    ("marker/app/app.cpp", "platform/qt/qt_windows.h", True),
    ("marker/shell/main_window.cpp", "platform/qt/qt_windows.h", False),
    ("marker/program.h", "marker/shell/shell_state.h", True),
    ("marker/program.h", "marker/shell/startup.h", False),
    ("marker/words/words.cpp", "common/vb_word_file.h", True),
    ("install/copy.cpp", "platform/files.h", True),
    ("install/app/install_main.cpp", "platform/qt/qt_windows.h", True),
    ("install/copy.cpp", "platform/qt/qt_windows.h", False),
    ("install/setup.cpp", "cad/words/words.h", False),
    ("install/windows.cpp", "geometry/tools.h", False),
    ("platform/files.cpp", "install/install.h", False),
]


def self_test():
    failures = 0
    for includer, header, allowed in SELF_TEST:
        why = verdict(includer, header)
        if (why is None) != allowed:
            failures += 1
            print("self-test: %s including %s should be %s, the check says %s" % (
                includer, header, "allowed" if allowed else "refused", why or "allowed"))
    if failures:
        return 1
    print("self-test: the layer order holds")
    return 0


def main(argv):
    if len(argv) > 1 and argv[1] == "--self-test":
        return self_test()
    root = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    problems = check(os.path.abspath(root))
    for p in problems:
        print(p)
    if problems:
        return 1
    print("no include of a higher layer")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
