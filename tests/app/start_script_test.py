"""The start script: without a display it says how to get one and fails
before Qt is reached; with one it runs the program on Qt's xcb platform
with the arguments it was given.
Usage: start_script_test.py SCRIPT
"""

import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "support"))
from xsession import XSession  # noqa: E402


def run(script, env, *args):
    return subprocess.run([script, *args], env=env, capture_output=True, text=True, timeout=60)


def main(script):
    with tempfile.TemporaryDirectory() as tmp:
        # A stand-in program that says how it was started.
        fake = os.path.join(tmp, "fake-tarnwick")
        with open(fake, "w") as f:
            f.write('#!/bin/sh\necho "platform=$QT_QPA_PLATFORM display=$DISPLAY args=$*"\n')
        os.chmod(fake, 0o755)
        base = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "QT_QPA_PLATFORM")}

        r = run(script, base, fake, "plant.twd")
        assert r.returncode == 2, (r.returncode, r.stdout, r.stderr)
        assert "DISPLAY is not set" in r.stderr and "xvfb-run" in r.stderr, r.stderr
        assert r.stdout == "", r.stdout

        r = run(script, dict(base, DISPLAY=":9731"), fake)
        assert r.returncode == 2, (r.returncode, r.stdout, r.stderr)
        assert "cannot be opened" in r.stderr and "xvfb-run" in r.stderr, r.stderr
        assert "qt.qpa" not in r.stderr, r.stderr

        with XSession(320, 200) as x:
            r = run(script, dict(x.env, QT_QPA_PLATFORM="offscreen"), fake, "/p", "/home/u/plant.twd")
            assert r.returncode == 0, (r.returncode, r.stdout, r.stderr)
            want = f"platform=xcb display={x.env['DISPLAY']} args=/p /home/u/plant.twd\n"
            assert r.stdout == want, (r.stdout, want)
    print("start script: ok")


if __name__ == "__main__":
    main(sys.argv[1])
