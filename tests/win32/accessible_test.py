#!/usr/bin/env python3
"""The Windows program as a screen reader reads it through MSAA: an object
for each button and the canvas, the window texts the standard objects name
them by ("clear", "play", "画板"), the buttons focusable and the focused
state following Tab and Shift+Tab.

Wine's oleacc has no proxy for the BUTTON class yet (its standard objects
for them are plain clients: no name, no push-button role, no default
action), so where Wine gives a name, a role or an action the test holds it
to what Windows gives, and otherwise it cannot prove them here.

usage: accessible_test.py <session folder> <veskaro.exe> <veskaro-faults.exe>
                          <probe.exe> <msaa_probe.exe>
"""
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import e2e_test as e2e  # noqa: E402

ROLE_SYSTEM_CLIENT = 0xA
ROLE_SYSTEM_PUSHBUTTON = 0x2B
STATE_SYSTEM_FOCUSED = 0x4
STATE_SYSTEM_FOCUSABLE = 0x100000
CANVAS_NAME = "画板"


def msaa(session, msaa_exe, *args):
    """The children as MSAA sees them, by window text, or a press's status."""
    path = os.path.join(session.log, "msaa.json")
    with open(path, "wb") as out:
        done = subprocess.run(["/usr/lib/wine/wine64", msaa_exe, *args], env=session.env,
                              stdin=subprocess.DEVNULL, stdout=out,
                              stderr=subprocess.DEVNULL, timeout=e2e.TIMEOUT)
    if args:
        return done.returncode
    e2e.check(done.returncode == 0, f"the MSAA probe failed with {done.returncode}")
    with open(path, encoding="utf-8") as f:
        return {o["text"]: o for o in e2e.json.load(f)}


def focused(objects):
    return sorted(t for t, o in objects.items() if o["state"] & STATE_SYSTEM_FOCUSED)


def check_what_wine_gives(objects):
    for text in ("clear", "play"):
        e2e.check(text in objects, f"no accessible object for {text!r}: {objects}")
        o = objects[text]
        e2e.check(o["state"] & STATE_SYSTEM_FOCUSABLE, f"{text}: not focusable")
        e2e.check(o["name"] in ("", text), f"{text}: named {o['name']!r}")
        e2e.check(o["role"] in (ROLE_SYSTEM_CLIENT, ROLE_SYSTEM_PUSHBUTTON),
                  f"{text}: role {o['role']:#x}")
    e2e.check(CANVAS_NAME in objects, f"no accessible object for the canvas: {objects}")
    e2e.check(objects[CANVAS_NAME]["name"] in ("", CANVAS_NAME),
              f"the canvas is named {objects[CANVAS_NAME]['name']!r}")


def run(session, window, msaa_exe):
    objects = msaa(session, msaa_exe)
    check_what_wine_gives(objects)
    e2e.check(focused(objects) == ["clear"], f"focused at start: {focused(objects)}")
    window.key("Tab")
    e2e.wait_for("MSAA to show play focused after Tab",
                 lambda: focused(msaa(session, msaa_exe)) == ["play"])
    window.key("shift+Tab")
    e2e.wait_for("MSAA to show clear focused after Shift+Tab",
                 lambda: focused(msaa(session, msaa_exe)) == ["clear"])
    # Where Wine performs the default action, it must click: play replays.
    window.stroke(e2e.LONG)
    drawn = e2e.wait_for("the long stroke", lambda: (
        lambda p: p if p.pixel(*e2e.LONG[-1]) == e2e.BLACK else None)(window.picture()))
    if objects["play"]["action"]:
        e2e.check(msaa(session, msaa_exe, "press", "play") == 0, "play's action failed")
        e2e.replayed(window, drawn)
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
