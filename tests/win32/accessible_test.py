#!/usr/bin/env python3
"""The Windows program as a screen reader reads it through MSAA: the buttons'
names, their push-button role, the focused state following Tab, their
default action clicking them (the canvas shows it), and the canvas's name.

usage: accessible_test.py <session folder> <veskaro.exe> <veskaro-faults.exe>
                          <probe.exe> <msaa_probe.exe>
"""
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import e2e_test as e2e  # noqa: E402

ROLE_SYSTEM_PUSHBUTTON = 0x2B
STATE_SYSTEM_FOCUSED = 0x4
STATE_SYSTEM_FOCUSABLE = 0x100000
CANVAS_NAME = "画板"


def msaa(session, msaa_exe, *args):
    """The children as MSAA sees them, or the exit status of a press."""
    path = os.path.join(session.log, "msaa.json")
    with open(path, "wb") as out:
        done = subprocess.run(["/usr/lib/wine/wine64", msaa_exe, *args], env=session.env,
                              stdin=subprocess.DEVNULL, stdout=out,
                              stderr=subprocess.DEVNULL, timeout=e2e.TIMEOUT)
    if args:
        return done.returncode
    e2e.check(done.returncode == 0, f"the MSAA probe failed with {done.returncode}")
    with open(path, encoding="utf-8") as f:
        return {o["name"]: o for o in e2e.json.load(f)}


def focused(objects):
    return sorted(n for n, o in objects.items() if o["state"] & STATE_SYSTEM_FOCUSED)


def run(session, window, msaa_exe):
    objects = msaa(session, msaa_exe)
    for name in ("clear", "play"):
        e2e.check(name in objects, f"no accessible object named {name!r}: {objects}")
        o = objects[name]
        e2e.check(o["role"] == ROLE_SYSTEM_PUSHBUTTON, f"{name}: role {o['role']:#x}")
        e2e.check(o["state"] & STATE_SYSTEM_FOCUSABLE, f"{name}: not focusable")
    e2e.check(CANVAS_NAME in objects, f"the canvas is not named {CANVAS_NAME!r}: {objects}")
    e2e.check(focused(objects) == ["clear"], f"focused at start: {focused(objects)}")
    window.key("Tab")
    e2e.wait_for("MSAA to show play focused after Tab",
                 lambda: focused(msaa(session, msaa_exe)) == ["play"])
    window.key("shift+Tab")
    e2e.wait_for("MSAA to show clear focused after Shift+Tab",
                 lambda: focused(msaa(session, msaa_exe)) == ["clear"])
    # The default actions click: play replays the drawing, clear wipes it.
    window.stroke(e2e.LONG)
    drawn = e2e.wait_for("the long stroke", lambda: (
        lambda p: p if p.pixel(*e2e.LONG[-1]) == e2e.BLACK else None)(window.picture()))
    e2e.check(msaa(session, msaa_exe, "press", "play") == 0, "play's default action failed")
    e2e.replayed(window, drawn)
    e2e.check(msaa(session, msaa_exe, "press", "clear") == 0, "clear's default action failed")
    e2e.wait_for("the canvas cleared", lambda: window.picture().white())
    window.key("Escape")


def main(folder, exe, faults, probe, msaa_exe):
    session = e2e.Session(folder, exe, faults, probe)
    if session.windows():
        print("accessible: the desktop is not empty before the test", file=sys.stderr)
        return 1
    session.program = e2e.Program(session, exe)
    try:
        run(session, e2e.Window(session), msaa_exe)
        ended = session.program.exit_code()
        e2e.check(ended == 0, f"exit code {ended}, expected 0")
    except e2e.Failure as failure:
        print(f"accessible: {failure}", file=sys.stderr)
        return 1
    finally:
        session.program.end()
        session.xdotool("mouseup", 1)
    print("accessible: passed")
    return 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:6]))
