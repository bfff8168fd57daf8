"""The program on a real X display, driven as a person would drive it.

A private Xvfb with no window manager; the program started by the start
script (Qt's xcb platform); real input from xdotool at points derived from
xwininfo geometry and the fixture drawing's note, mapped through the view's
zoom as the drawing opens. The pointer rests off every window whenever keys
are typed, so keys arrive only where the program itself put the focus.
Leave Welcome, open the fixture through Ctrl+O and the file dialog, draw
the stream between its two symbols with the Stream tool, Ctrl+S, close the
drawing and open it again through the File menu, exit through the File
menu. Screenshots after each step; the saved file read back by the
program's own classes (drawing-contents).
Usage: end_to_end_x_test.py PROGRAM START-SCRIPT FIXTURE NOTE CONTENTS-TOOL DRAWING-BAR WELCOME-PICTURE
"""

import json
import os
import re
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "support"))
from xsession import Image, XSession, need  # noqa: E402

WHITE = (255, 255, 255)
SELECT_BUTTON = 0        # the Select tool's picture in the Drawing bar's strip
STREAM_BUTTON = 9        # and the Stream tool's
BUTTON_SIZE = (16, 15)   # of each picture in the strip
TIME_LIMIT = 120


def wait_for(what, test, timeout=20, x=None):
    deadline = time.monotonic() + timeout
    while True:
        result = test()
        if result:
            return result
        if time.monotonic() > deadline:
            seen = f"; windows: {sorted(x.windows())}" if x else ""
            raise AssertionError(f"waited {timeout} s for {what}{seen}")
        time.sleep(0.1)


def frame_named(x, pattern, proc):
    """The main frame's name and geometry once its name matches."""
    return x.wait_window(r"^Tarnwick( - |$)" + pattern, proc=proc)


def is_ink(shot, px, py):
    """Ink: a pixel not white that touches another such pixel. The grid's
    dots stand alone and are background."""
    if shot.pixel(px, py) == WHITE:
        return False
    return any(shot.pixel(px + dx, py + dy) != WHITE for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))


def ink_in(shot, rect):
    x0, y0, x1, y1 = rect
    return {(px, py) for py in range(y0, y1) for px in range(x0, x1) if is_ink(shot, px, py)}


def white_run(values, at):
    """The run of background (white or a lone grid dot) around index at."""
    lo = hi = at
    if not values[at]:
        return lo, hi
    while lo > 0 and values[lo - 1]:
        lo -= 1
    while hi < len(values) and values[hi]:
        hi += 1
    return lo, hi


def find_view(shot, frame):
    """The view's client rectangle: the white expanse around the frame's
    centre, bounded by the rulers and the scroll bars; the widest of the
    runs through the middle of the frame, as the drawing may cross some."""
    fx, fy, fw, fh = frame
    cx, cy = fx + fw // 2, fy + fh // 2
    background = (WHITE, (0, 0, 0))
    x0, x1 = max((white_run([shot.pixel(px, py) in background for px in range(fx, fx + fw)], cx - fx)
                  for py in range(fy + fh // 4, fy + 3 * fh // 4, 5)), key=lambda r: r[1] - r[0])
    y0, y1 = max((white_run([shot.pixel(px, py) in background for py in range(fy, fy + fh)], cy - fy)
                  for px in range(fx + fw // 4, fx + 3 * fw // 4, 5)), key=lambda r: r[1] - r[0])
    return fx + x0, fy + y0, fx + x1, fy + y1


class Mapping:
    """Logical units (0.1 mm, y down) to screen pixels: the drawing's origin
    at the view's centre, at the screen's true size (zoom 1, as the fixture
    opens)."""

    def __init__(self, view, dots_per_inch):
        self.cx = view[0] + (view[2] - view[0]) / 2
        self.cy = view[1] + (view[3] - view[1]) / 2
        self.scale = dots_per_inch / 254.0

    def point(self, p):
        return round(self.cx + p[0] * self.scale), round(self.cy + p[1] * self.scale)

    def rect(self, r):
        """An enclosure (left, top, right, bottom; right and bottom outside)."""
        return (round(self.cx + r[0] * self.scale), round(self.cy + r[1] * self.scale),
                round(self.cx + r[2] * self.scale), round(self.cy + r[3] * self.scale))


def near(a, b, slack=2):
    return all(abs(p - q) <= slack for p, q in zip(a, b))


def box_of(points):
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    return min(xs), min(ys), max(xs) + 1, max(ys) + 1


def inside(p, r, margin=0):
    return r[0] - margin <= p[0] < r[2] + margin and r[1] - margin <= p[1] < r[3] + margin


def connected(ink, start, goal):
    """Whether the ink joins start to goal (8-neighbours)."""
    if start not in ink or goal not in ink:
        return False
    seen, todo = {start}, [start]
    while todo:
        px, py = todo.pop()
        if (px, py) == goal:
            return True
        for dx in (-1, 0, 1):
            for dy in (-1, 0, 1):
                q = (px + dx, py + dy)
                if q in ink and q not in seen:
                    seen.add(q)
                    todo.append(q)
    return False


def nearest_ink(ink, p, reach=2):
    best = None
    for q in ink:
        d = max(abs(q[0] - p[0]), abs(q[1] - p[1]))
        if d <= reach and (best is None or d < best[0]):
            best = (d, q)
    return best and best[1]


def dots_per_inch(x):
    m = re.search(r"resolution:\s+(\d+)x(\d+) dots per inch", x.run(need("xdpyinfo")))
    assert m and m.group(1) == m.group(2), "the screen's resolution, one for both axes"
    return int(m.group(1))


def crop(x, shot, rect, label):
    out = os.path.join(x.path("shots"), f"view-{label}.ppm")
    x0, y0, x1, y1 = rect
    subprocess.run([need("convert"), shot.path, "-crop", f"{x1 - x0}x{y1 - y0}+{x0}+{y0}", "+repage", out],
                   check=True, capture_output=True)
    return out


def differing_pixels(a, b):
    r = subprocess.run([need("compare"), "-metric", "AE", a, b, "null:"], capture_output=True, text=True)
    assert r.returncode in (0, 1), r.stderr
    return int(float(r.stderr.split()[0]))


def wait_focus(x, name):
    wait_for(f"the keys at {name!r}", lambda: x.focus() == name, x=x)


def at_frame(x):
    wait_for("the keys at the main frame", lambda: (x.focus() or "").startswith("Tarnwick"), x=x)


def file_menu(x, letter):
    """The File menu by its mnemonic, then one of its items."""
    at_frame(x)
    x.key("alt+f")
    wait_for("the File menu", lambda: "tarnwick" in x.windows(), x=x)   # the popup, named after the program
    x.key(letter)


def open_through_dialog(x, path, proc):
    x.wait_window("^Open$", proc=proc)
    wait_focus(x, "Open")
    x.type(path)
    x.key("Return")
    return frame_named(x, re.escape(os.path.basename(path)) + "$", proc)


def main(program, script, fixture, note_path, contents_tool, drawing_bar, welcome_picture):
    started = time.monotonic()
    for tool in ("convert", "compare", "xdpyinfo"):
        need(tool)
    with open(note_path) as f:
        note = json.load(f)
    with XSession(1280, 1024) as x:
        drawing = os.path.join(x.path("work"), "plant.twd")
        shutil.copy(fixture, drawing)
        with open(fixture, "rb") as f:
            as_made = f.read()
        rest = (x.width - 1, x.height - 1)
        x.xdotool("mousemove", "--sync", *rest)

        proc = x.start([script, program])

        # Welcome, centred on the main frame, its picture on the screen.
        _, welcome = x.wait_window("^Welcome!$", proc=proc)
        _, frame = frame_named(x, "", proc)
        assert near((welcome[0] + welcome[2] / 2, welcome[1] + welcome[3] / 2),
                    (frame[0] + frame[2] / 2, frame[1] + frame[3] / 2), 1), (welcome, frame)
        # (Its lower part lies under the Browse buttons.)
        picture = Image.of_picture(welcome_picture, x.path("pictures"), (0, 0, 96, 24))
        wx, wy, ww, wh = welcome
        wait_for("the Welcome dialog's picture on the screen",
                 lambda: x.screenshot("welcome").find(picture, (wx, wy, wx + ww, wy + wh)))

        # Leave it: Escape, at the dialog the program made active.
        wait_focus(x, "Welcome!")
        x.key("Escape")
        wait_for("the Welcome dialog to go", lambda: "Welcome!" not in x.windows())
        _, frame = frame_named(x, "Untitled", proc)

        # The toolbars: the tools' buttons found by their pictures.
        bw, bh = BUTTON_SIZE
        fx, fy, fw, fh = frame
        buttons = {}
        for tool, index in (("select", SELECT_BUTTON), ("stream", STREAM_BUTTON)):
            picture = Image.of_picture(drawing_bar, x.path("pictures"), (index * bw, 0, bw, bh))
            found = wait_for(f"the toolbars, with the {tool} tool's button",
                             lambda: x.screenshot("toolbars").find(picture, (fx, fy, fx + fw, fy + fh // 3)))
            assert len(found) == 1, (tool, found[:5])
            buttons[tool] = (found[0][0] + bw // 2, found[0][1] + bh // 2)

        # Open the fixture through Ctrl+O and the file dialog.
        at_frame(x)
        x.key("ctrl+o")
        _, frame = open_through_dialog(x, drawing, proc)

        # Both symbols where the note says, through the view's mapping;
        # nothing else in the view.
        dpi = dots_per_inch(x)

        def symbols_shown():
            shot = x.screenshot("opened")
            view = find_view(shot, frame)
            mapping = Mapping(view, dpi)
            boxes = [mapping.rect(s["enclosure"]) for s in note["symbols"]]
            ink = ink_in(shot, view)
            drawn = [[p for p in ink if inside(p, box, 3)] for box in boxes]
            stray = [p for p in ink if not any(inside(p, b, 3) for b in boxes)]
            found = [box_of(d) if d else None for d in drawn]
            shown.append(f"view {view}: symbols at {found}, expected {boxes}; stray ink {sorted(stray)[:5]}")
            ok = all(d and near(box_of(d), box) for d, box in zip(drawn, boxes)) and not stray
            return ok and (view, mapping, boxes)
        shown = []
        try:
            view, mapping, boxes = wait_for("both symbols where the note puts them", symbols_shown)
        except AssertionError as e:
            raise AssertionError(f"{e}; last seen: {shown[-1]}") from None

        # The stream: the Stream tool, a press on the first symbol's snap
        # point, a click on the second's.
        start, end = mapping.point(note["stream_from"]), mapping.point(note["stream_to"])
        x.click(*buttons["stream"])
        time.sleep(0.3)
        x.xdotool("mousemove", "--sync", *start, "mousedown", 1)
        time.sleep(0.2)
        x.xdotool("mouseup", 1)
        time.sleep(0.3)
        x.click(*end)
        time.sleep(0.3)
        x.xdotool("mousemove", "--sync", *rest)

        def stream_drawn():
            shot = x.screenshot("stream")
            ink = ink_in(shot, view)
            a, b = nearest_ink(ink, start), nearest_ink(ink, end)
            return a and b and connected(ink, a, b) and (shot, ink)
        wait_for("ink joining the two snap points", stream_drawn)

        # Back to the Select tool, the new stream deselected by a click on
        # an empty place: the drawing alone, as it will open again.
        x.click(*buttons["select"])
        time.sleep(0.3)
        x.click(view[0] + 5, view[1] + 5)
        x.xdotool("mousemove", "--sync", *rest)
        stream_box = box_of([start, end])

        def drawing_alone():
            shot = x.screenshot("drawn")
            ink = ink_in(shot, view)
            stray = [p for p in ink if not any(inside(p, b, 1) for b in boxes) and not inside(p, stream_box, 1)]
            a, b = nearest_ink(ink, start), nearest_ink(ink, end)
            return not stray and a and b and connected(ink, a, b) and shot
        shot = wait_for("the symbols and the stream alone in the view", drawing_alone)
        drawn = crop(x, shot, view, "drawn")

        # Ctrl+S writes the drawing over the file it came from.
        at_frame(x)
        x.key("ctrl+s")
        wait_for("the drawing saved", lambda: open(drawing, "rb").read() != as_made, x=x)
        _, frame = frame_named(x, "plant.twd$", proc)

        # Close it, then open it again, both through the File menu's keys.
        file_menu(x, "c")
        frame_named(x, "Untitled", proc)
        file_menu(x, "o")
        name, frame = open_through_dialog(x, drawing, proc)
        assert "plant.twd" in name, name

        def same_as_drawn():
            shot = x.screenshot("reopened")
            return differing_pixels(drawn, crop(x, shot, view, "reopened")) == 0
        wait_for("the reopened view as it was before saving", same_as_drawn)

        # Exit through the File menu's keys.
        file_menu(x, "x")
        proc.wait(20)
        assert proc.returncode == 0, proc.returncode

        # The saved file: both symbols and an orthogonal stream between
        # the snap points.
        out = subprocess.run([contents_tool, drawing], env=dict(x.env, QT_QPA_PLATFORM="offscreen"), check=True,
                             capture_output=True, text=True).stdout.split("\n")
        graphics = [line.split() for line in out if line]
        symbols = sorted(tuple(map(int, g[1:])) for g in graphics if g[0] == "symbol")
        assert symbols == sorted(tuple(s["position"]) for s in note["symbols"]), graphics
        streams = [list(map(int, g[2:])) for g in graphics if g[0] == "stream"]
        assert len(streams) == 1 and len(graphics) == 3, graphics
        vertices = list(zip(streams[0][0::2], streams[0][1::2]))
        ends = {vertices[0], vertices[-1]}
        assert ends == {tuple(note["stream_from"]), tuple(note["stream_to"])}, vertices
        for a, b in zip(vertices, vertices[1:]):
            assert a[0] == b[0] or a[1] == b[1], f"a slanted segment {a} {b}"
    elapsed = time.monotonic() - started
    assert elapsed < TIME_LIMIT, f"took {elapsed:.0f} s"
    print(f"the program on a real X display: ok in {elapsed:.0f} s")


if __name__ == "__main__":
    main(*sys.argv[1:])
