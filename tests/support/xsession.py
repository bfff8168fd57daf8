"""A private X display for tests that drive a program as a user does.

XSession starts Debian's Xvfb on a free display, gives the programs it runs
a temporary HOME and XDG folders, drives them with xdotool, reads window
geometry with xwininfo and takes screenshots with imagemagick. It ends only
the processes it started, by process id. A missing tool is a failure: the
test must not pass without having looked.
"""

import os
import queue
import re
import shutil
import signal
import subprocess
import tempfile
import threading
import time

TOOLS = ("Xvfb", "xdotool", "xwininfo", "import")


def need(tool):
    path = shutil.which(tool)
    if not path:
        raise RuntimeError(f"{tool} is missing: make installs it (tools/install-deps.sh)")
    return path


class Image:
    """A screenshot as 24-bit pixels, read from a binary PPM."""

    def __init__(self, path):
        with open(path, "rb") as f:
            data = f.read()
        fields = []
        pos = 0
        while len(fields) < 4:
            m = re.compile(rb"\s*(#[^\n]*\n\s*)*(\S+)").match(data, pos)
            fields.append(m.group(2))
            pos = m.end()
        if fields[0] != b"P6" or fields[3] != b"255":
            raise ValueError(f"{path}: not an 8-bit binary PPM")
        self.width, self.height = int(fields[1]), int(fields[2])
        self.pixels = data[pos + 1:]
        self.path = path

    def pixel(self, x, y):
        i = 3 * (y * self.width + x)
        return tuple(self.pixels[i:i + 3])

    @classmethod
    def of_picture(cls, path, into, crop=None):
        """A picture file (PNG...) read through imagemagick; crop is its
        part (x, y, width, height) to keep."""
        out = os.path.join(into, f"{os.path.basename(path)}-{len(os.listdir(into))}.ppm")
        part = ["-crop", "{2}x{3}+{0}+{1}".format(*crop), "+repage"] if crop else []
        subprocess.run([need("convert"), path, *part, "-depth", "8", out], check=True, capture_output=True)
        return cls(out)

    def find(self, picture, rect=None):
        """The screen points (x, y) where the picture stands, pixel for
        pixel, within rect."""
        x0, y0, x1, y1 = rect or (0, 0, self.width, self.height)
        count = {}
        for dy in range(picture.height):
            for dx in range(picture.width):
                c = picture.pixel(dx, dy)
                count[c] = count.get(c, 0) + 1
        marks = [(dx, dy, picture.pixel(dx, dy)) for dy in range(picture.height) for dx in range(picture.width)]
        # The rarest colour first, so most places fail at the first look.
        marks.sort(key=lambda m: count[m[2]])
        found = []
        for y in range(y0, min(y1, self.height - picture.height + 1)):
            for x in range(x0, min(x1, self.width - picture.width + 1)):
                if all(self.pixel(x + dx, y + dy) == c for dx, dy, c in marks):
                    found.append((x, y))
        return found

    def bounds(self, color, rect=None):
        """The smallest (x0, y0, x1, y1) holding every pixel of the colour, or None."""
        x0, y0, x1, y1 = rect or (0, 0, self.width, self.height)
        px = bytes(color)
        found = None
        for y in range(y0, y1):
            row = self.pixels[3 * (y * self.width + x0):3 * (y * self.width + x1)]
            first = next((i for i in range(0, len(row), 3) if row[i:i + 3] == px), None)
            if first is None:
                continue
            last = max(i for i in range(0, len(row), 3) if row[i:i + 3] == px)
            a, b = x0 + first // 3, x0 + last // 3 + 1
            found = (a, y, b, y + 1) if found is None else (min(found[0], a), found[1], max(found[2], b), y + 1)
        return found


class XSession:
    def __init__(self, width=1280, height=1024, dpi=96):
        for tool in TOOLS:
            need(tool)
        self.width, self.height, self.dpi = width, height, dpi
        self.dir = tempfile.mkdtemp(prefix="xsession-")
        self.started = []
        self.shots = 0
        self.server = None
        self.env = None

    def __enter__(self):
        read_fd, write_fd = os.pipe()
        self.server = subprocess.Popen(
            [need("Xvfb"), "-displayfd", str(write_fd), "-nolisten", "tcp", "-noreset",
             "-screen", "0", f"{self.width}x{self.height}x24", "-dpi", str(self.dpi)],
            pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_fd)
        number = b""
        deadline = time.monotonic() + 30
        while not number.endswith(b"\n"):
            if time.monotonic() > deadline or self.server.poll() is not None:
                raise RuntimeError("Xvfb did not start")
            chunk = os.read(read_fd, 16)
            if not chunk:
                raise RuntimeError("Xvfb closed its display pipe")
            number += chunk
        os.close(read_fd)
        env = {k: v for k, v in os.environ.items()
               if not k.startswith(("XDG_", "QT_", "WAYLAND_")) and k not in ("DISPLAY", "HOME")}
        env["DISPLAY"] = ":" + number.decode().strip()
        env["QT_QPA_PLATFORM"] = "xcb"
        env["HOME"] = self.path("home")
        for name in ("CONFIG", "DATA", "STATE", "CACHE"):
            env[f"XDG_{name}_HOME"] = self.path(f"xdg-{name.lower()}")
        env["XDG_RUNTIME_DIR"] = self.path("runtime")
        os.chmod(env["XDG_RUNTIME_DIR"], 0o700)
        self.env = env
        return self

    def __exit__(self, *exc):
        for proc in reversed(self.started):
            self.stop(proc)
        if self.server:
            self.server.terminate()
            try:
                self.server.wait(10)
            except subprocess.TimeoutExpired:
                self.server.kill()
                self.server.wait()
        if not os.environ.get("XSESSION_KEEP"):
            shutil.rmtree(self.dir, ignore_errors=True)
        return False

    def path(self, name):
        p = os.path.join(self.dir, name)
        os.makedirs(p, exist_ok=True)
        return p

    def start(self, argv, **kw):
        log = open(os.path.join(self.dir, f"stderr-{len(self.started)}.txt"), "w")
        proc = subprocess.Popen(argv, env=self.env, stdout=subprocess.PIPE, stderr=log, text=True, **kw)
        self.started.append(proc)
        return proc

    @staticmethod
    def lines(proc):
        """A queue of the program's output lines, None once it closed them."""
        q = queue.Queue()

        def pump():
            for line in proc.stdout:
                q.put(line.strip())
            q.put(None)

        threading.Thread(target=pump, daemon=True).start()
        return q

    @staticmethod
    def stop(proc):
        if proc.poll() is None:
            proc.send_signal(signal.SIGTERM)
            try:
                proc.wait(10)
            except subprocess.TimeoutExpired:
                proc.kill()
                proc.wait()

    def run(self, *argv):
        return subprocess.run(argv, env=self.env, check=True, capture_output=True, text=True).stdout

    def xdotool(self, *args):
        return self.run(need("xdotool"), *map(str, args))

    def click(self, x, y, button=1, modifiers=()):
        """Moves the pointer to a screen point and clicks, with keys held."""
        self.xdotool("mousemove", "--sync", x, y)
        for m in modifiers:
            self.xdotool("keydown", m)
        self.xdotool("click", button)
        for m in reversed(modifiers):
            self.xdotool("keyup", m)

    def key(self, *keys):
        self.xdotool("key", "--delay", 40, *keys)

    def type(self, text):
        self.xdotool("type", "--delay", 40, text)

    def windows(self):
        """Every named window: name -> (x, y, width, height) on the screen."""
        out = self.run(need("xwininfo"), "-root", "-tree")
        found = {}
        for m in re.finditer(r'0x[0-9a-f]+ "([^"]*)": \([^)]*\)\s+(\d+)x(\d+)\+-?\d+\+-?\d+\s+\+(-?\d+)\+(-?\d+)',
                             out):
            name, w, h, x, y = m.group(1), *map(int, m.groups()[1:])
            if w > 1 and h > 1:
                found.setdefault(name, (x, y, w, h))
        return found

    def focus(self):
        """The name of the window that has the keyboard, or None."""
        r = subprocess.run([need("xdotool"), "getwindowfocus", "getwindowname"], env=self.env, capture_output=True,
                           text=True)
        return r.stdout.strip() if r.returncode == 0 else None

    def wait_window(self, pattern, timeout=30, proc=None):
        """The geometry of the first window whose name matches, once mapped."""
        deadline = time.monotonic() + timeout
        rx = re.compile(pattern)
        while time.monotonic() < deadline:
            if proc is not None and proc.poll() is not None:
                raise RuntimeError(f"the program ended ({proc.returncode}) before a window matched {pattern!r}")
            for name, geo in self.windows().items():
                if rx.search(name):
                    return name, geo
            time.sleep(0.1)
        raise RuntimeError(f"no window matched {pattern!r} within {timeout} s; seen: {sorted(self.windows())}")

    def screenshot(self, label):
        """The whole screen, kept in the session folder (XSESSION_KEEP=1 keeps it)."""
        self.shots += 1
        base = os.path.join(self.path("shots"), f"{self.shots:02d}-{label}")
        self.run(need("import"), "-window", "root", "-depth", "8", base + ".ppm")
        return Image(base + ".ppm")
