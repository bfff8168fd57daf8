"""Real X input reaches the layer's windows as its messages.

On a private Xvfb with no window manager, the probe's window is clicked,
typed at and driven through its menu bar by xdotool; the probe prints the
messages it got, and screenshots show what it painted.
Usage: x_input_test.py PROBE
"""

import os
import queue
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "support"))
from xsession import XSession  # noqa: E402

BLUE, GREEN, WHITE = (0, 0, 255), (0, 160, 0), (255, 255, 255)


def expect_lines(lines, wanted, ignore=(), timeout=20):
    """Takes the probe's next lines, which must be the wanted ones in order;
    lines starting with an ignored word are passed over."""
    deadline = time.monotonic() + timeout
    seen = []
    for want in wanted:
        while True:
            try:
                line = lines.get(timeout=max(0.0, deadline - time.monotonic()))
            except queue.Empty:
                raise AssertionError(f"waited for {want!r}; the probe said {seen}") from None
            if line is None:
                raise AssertionError(f"the probe ended before {want!r}; it said {seen}")
            seen.append(line)
            if line.split(" ")[0] in ignore:
                continue
            if line != want:
                raise AssertionError(f"wanted {want!r}; the probe said {seen}")
            break
    return seen


def main(probe):
    with XSession(800, 600) as x:
        proc = x.start([probe])
        lines = x.lines(proc)
        expect_lines(lines, ["ready"])
        _, (wx, wy, ww, wh) = x.wait_window("^xinput probe$", proc=proc)
        # The pad is no window of X's own: it is found by its paint, a blue
        # 200 x 100 block inside the top window, the rest of the client white.
        deadline = time.monotonic() + 10
        while not (pad := x.screenshot("shown").bounds(BLUE, (wx, wy, wx + ww, wy + wh))):
            assert time.monotonic() < deadline, "the pad was never painted"
            time.sleep(0.2)
        px, py = pad[0], pad[1]
        assert (pad[2] - px, pad[3] - py) == (200, 100), pad
        shot = x.screenshot("shown")
        assert shot.pixel(px - 10, py + 50) == WHITE, shot.pixel(px - 10, py + 50)
        assert shot.pixel(px + 210, py + 50) == WHITE, shot.pixel(px + 210, py + 50)

        # Client points of the window clicked, with the keys held; a click
        # long after and far from the last is no double click, two in one
        # quick gesture are.
        x.click(px + 30, py + 20)
        time.sleep(0.8)
        x.click(px + 150, py + 70, modifiers=("ctrl",))
        time.sleep(0.8)
        x.xdotool("mousemove", "--sync", px + 60, py + 50, "click", "--repeat", 2, "--delay", 60, 1)
        time.sleep(0.8)
        x.click(px + 190, py + 90, button=3)
        expect_lines(lines, ["ldown pad 1 30 20", "lup pad 0 30 20",
                             "ldown pad 9 150 70", "lup pad 8 150 70",
                             "ldown pad 1 60 50", "lup pad 0 60 50", "ldbl pad 1 60 50", "lup pad 0 60 50",
                             "rdown pad 2 190 90"], ignore=("keydown",))

        # Keys go to the focus, the top window: a click on a child of a
        # plain class leaves the focus where it is.
        x.type("aZ")
        x.key("Escape")
        expect_lines(lines, ["keydown xinput probe 65 0 0", "char xinput probe 97 0 0",
                             "keydown xinput probe 16 0 0", "keydown xinput probe 90 0 0",
                             "char xinput probe 90 0 0", "keydown xinput probe 27 0 0",
                             "char xinput probe 27 0 0"])

        # The menu bar by its mnemonics, then by the pointer.
        x.key("alt+f")
        time.sleep(0.5)
        x.key("p")
        expect_lines(lines, ["command xinput probe 101 0 0"])
        deadline = time.monotonic() + 10
        while x.screenshot("painted").pixel(px + 100, py + 50) != GREEN:
            assert time.monotonic() < deadline, "the pad was not painted again after the command"
            time.sleep(0.2)

        x.click(wx + 20, wy + 10)
        time.sleep(0.5)
        x.key("Down", "Down", "Return")
        expect_lines(lines, ["command xinput probe 102 0 0", "quit 3"])
        proc.wait(20)
        assert proc.returncode == 0, proc.returncode
    print("real X input reached the layer's windows")


if __name__ == "__main__":
    main(sys.argv[1])
