"""End-to-end tests of veskaro.exe on a scaled desktop under Wine: the
desktop's DPI set through Wine's LogPixels (Wine reads it once, so its server
starts anew for each value) on a virtual desktop large enough for the window
at 200 %. Input from xdotool, results from the screen's pixels, the probe's
view of the windows and the exit code, as in e2e_test.py.

usage: scale_test.py <session folder> <case> <veskaro.exe> <probe.exe>
"""

import os
import subprocess
import sys

import e2e_test as e2e
from e2e_test import BLACK, TITLE, WHITE, Failure, Picture, check, line, wait_for

HERE = os.path.dirname(os.path.abspath(__file__))
# Declared in logical pixels: the outer size, and places in the client area.
OUTER = (502, 441)
CANVAS, CLEAR, PLAY = e2e.CANVAS, e2e.CLEAR, e2e.PLAY
PEN = 4
GUI_FONT = 11  # the default GUI font's height in pixels at 96 DPI


def device(n, dpi):
    """round(n × dpi / 96), halves away from zero, as the program rounds."""
    return (2 * n * dpi + 96) // 192


def device_rect(rect, dpi):
    return tuple(device(v, dpi) for v in rect)


def start(session, *setting):
    """The program on a desktop whose LogPixels is `setting`, a registry
    type and value, with Wine started anew."""
    subprocess.run(["bash", os.path.join(HERE, "e2e-session.sh"), "dpi", session.folder,
                    session.probe_exe, *setting], check=True, stdin=subprocess.DEVNULL,
                   stdout=subprocess.DEVNULL, timeout=e2e.TIMEOUT * 2)
    check(not session.windows(), "the desktop is not empty before the test")
    session.program = e2e.Program(session, session.exe)


class ScaledWindow(e2e.Window):
    """The main window at `dpi`: the declared places, scaled."""

    def __init__(self, session, dpi):
        self.dpi = dpi
        super().__init__(session)

    def dev(self, n):
        return device(n, self.dpi)

    def at(self, x, y, area=(0, 0)):
        """Screen position of the logical (x, y) in `area` of the client area."""
        return (self.client[0] + self.dev(area[0]) + self.dev(x),
                self.client[1] + self.dev(area[1]) + self.dev(y))

    def canvas(self):
        """The canvas's device rectangle on the screen."""
        return (*self.at(0, 0, CANVAS), self.dev(CANVAS[2]), self.dev(CANVAS[3]))

    def picture(self, shot=None):
        check(self.session.program.running(), "the program has ended")
        shot = shot or self.session.screenshot()
        left, top, width, height = self.canvas()
        return Picture(shot.area(left, top, width, height), (width, height))

    def refresh(self, dpi):
        """After a change of DPI: the new scale, and the window as it is now."""
        self.dpi = dpi
        self.info = self.session.window(TITLE)
        self.client = tuple(self.info["client"])


def check_window_place(session, window):
    w, h = window.dev(OUTER[0]), window.dev(OUTER[1])
    left, top = (session.screen[0] - w) // 2, (session.screen[1] - h) // 2
    want = [left, top, left + w, top + h]
    check(window.info["outer"] == want, f"outer rectangle {window.info['outer']}, "
                                        f"expected {want} at {window.dpi} DPI")
    shot = session.screenshot()
    desktop = shot.pixel(0, 0)
    mid_x, mid_y = left + w // 2, top + h // 2
    check(shot.pixel(left - 1, mid_y) == desktop and shot.pixel(left, mid_y) != desktop,
          f"left edge of the frame is not at x {left}")
    check(shot.pixel(left + w - 1, mid_y) != desktop and shot.pixel(left + w, mid_y) == desktop,
          f"right edge of the frame is not at x {left + w - 1}")
    check(shot.pixel(mid_x, top - 1) == desktop and shot.pixel(mid_x, top) != desktop,
          f"top edge of the frame is not at y {top}")
    check(shot.pixel(mid_x, top + h - 1) != desktop and shot.pixel(mid_x, top + h) == desktop,
          f"bottom edge of the frame is not at y {top + h - 1}")


def white_run(pixels, start):
    """(first, length) of the longest run of white in a row or column of pixels."""
    best, run_start = (0, 0), None
    for i, p in enumerate(pixels + [None]):
        if p == WHITE and run_start is None:
            run_start = i
        elif p != WHITE and run_start is not None:
            best = max(best, (i - run_start, run_start + start))
            run_start = None
    return best[1], best[0]


def check_canvas_on_screen(session, window):
    """The white canvas, found on the screen across the window's middle."""
    shot = session.screenshot()
    left, top, width, height = window.canvas()
    outer = window.info["outer"]
    y, x = top + height // 2, left + width // 2
    found_x = white_run([shot.pixel(i, y) for i in range(outer[0], outer[2])], outer[0])
    found_y = white_run([shot.pixel(x, j) for j in range(outer[1], outer[3])], outer[1])
    check((found_x, found_y) == ((left, width), (top, height)),
          f"canvas found at x, width {found_x} and y, height {found_y}; expected "
          f"{(left, width)} and {(top, height)} at {window.dpi} DPI")
    check(window.picture(shot).white(), "the canvas is not all white")


def check_buttons(window):
    """Both buttons at their scaled places and wholly inside the client area."""
    children = {c["text"]: c for c in window.info["children"] if c["visible"]}
    size = window.info["client_size"]
    for caption, rect in (("clear", CLEAR), ("play", PLAY)):
        x, y, w, h = device_rect(rect, window.dpi)
        want = [window.client[0] + x, window.client[1] + y, window.client[0] + x + w,
                window.client[1] + y + h]
        found = children.get(caption, {}).get("rect")
        check(found == want, f"button {caption} at {found}, expected {want}")
        check(x + w <= size[0] and y + h <= size[1],
              f"button {caption} reaches past the client area of {size}")


def check_caption_font(session, window):
    """The caption's ink is as tall as the font at this scale allows."""
    x, y, w, h = device_rect(PLAY, window.dpi)
    inset = window.dev(6)
    shot = session.screenshot()
    rows = [j for j in range(y + inset, y + h - inset)
            if any(sum(shot.pixel(window.client[0] + i, window.client[1] + j)) < 300
                   for i in range(x + inset, x + w - inset))]
    ink = rows[-1] - rows[0] + 1 if rows else 0
    font = window.dev(GUI_FONT)
    check(0.6 * font <= ink <= font + 2,
          f"the caption \"play\" is {ink} pixels high, for a font of {font}")


def pen_band(picture, x, y):
    """Black pixels of the column x around the row y."""
    top = bottom = y
    while top > 0 and picture.pixel(x, top - 1) == BLACK:
        top -= 1
    while bottom < picture.size[1] - 1 and picture.pixel(x, bottom + 1) == BLACK:
        bottom += 1
    return bottom - top + 1 if picture.pixel(x, y) == BLACK else 0


def check_crisp(picture):
    greys = sum(1 for i in range(0, len(picture.data), 3)
                if picture.data[i:i + 3] not in (b"\0\0\0", b"\xff\xff\xff"))
    check(greys == 0, f"{greys} pixels of the canvas are neither black nor white")


def check_pen(session, window):
    """A horizontal stroke: its band is round(4 × s) ± 1 pixels high, unblended."""
    y = 300
    window.stroke(line((40, y), (400, y), 12))
    picture = wait_for("the horizontal stroke", lambda: (
        lambda p: p if p.pixel(window.dev(400), window.dev(y)) == BLACK else None)(
        window.picture()))
    for x in (100, 220, 350):
        band = pen_band(picture, window.dev(x), window.dev(y))
        check(abs(band - window.dev(PEN)) <= 1,
              f"the pen's band is {band} pixels high at x {x}, expected "
              f"{window.dev(PEN)} ± 1 at {window.dpi} DPI")
    check_crisp(picture)
    return picture


def check_pointer(session, window):
    size = 64 if window.dev(32) >= 48 else 32
    hand = ((6, 1) if size == 32 else (12, 2), e2e.hand_image(size))
    session.xdotool("mousemove", *window.at(200, 150, CANVAS))
    wait_for(f"the {size} x {size} hand over the canvas", lambda: session.pointer() == hand)
    session.xdotool("mousemove", *window.at(10, 200))
    wait_for("the arrow beside the canvas", lambda: session.pointer() != hand)


def click_corner(window, rect, corner):
    """Clicks a button two device pixels in from one of its corners."""
    x, y, w, h = device_rect(rect, window.dpi)
    dx = 2 if corner[0] == "left" else w - 3
    dy = 2 if corner[1] == "top" else h - 3
    window.session.xdotool("mousemove", window.client[0] + x + dx,
                           window.client[1] + y + dy, "click", 1)


def scaled_case(dpi):
    def case(session):
        start(session, "REG_DWORD", str(dpi))
        window = ScaledWindow(session, dpi)
        check_window_place(session, window)
        check_canvas_on_screen(session, window)
        check_buttons(window)
        check_caption_font(session, window)
        check(window.focus() == "clear", f"focus at start on {window.focus()!r}")
        check_pointer(session, window)
        check_pen(session, window)
        # "clear", by its bottom-right corner.
        click_corner(window, CLEAR, ("right", "bottom"))
        wait_for("the canvas cleared", lambda: window.picture().white())
        # A stroke, and its replay through "play", clicked by its top-left
        # corner, back to the same pixels.
        stroke = e2e.LONG
        window.stroke(stroke)
        drawn = wait_for("the stroke", lambda: (
            lambda p: p if p.pixel(*map(window.dev, stroke[-1])) == BLACK else None)(
            window.picture()))
        click_corner(window, PLAY, ("left", "top"))
        e2e.replayed(window, drawn)
        window.key("Escape")
    return case


def case_dpi_changed(session):
    start(session, "REG_DWORD", "96")
    window = ScaledWindow(session, 96)
    stroke = line((30, 40), (150, 120), 12)
    window.stroke(stroke)
    before = wait_for("the stroke at 96 DPI", lambda: (
        lambda p: p if p.pixel(*stroke[-1]) == BLACK else None)(window.picture()))
    # Moved to a monitor at 200 %: Windows suggests the rectangle.
    w, h = device(OUTER[0], 192), device(OUTER[1], 192)
    left, top = (session.screen[0] - w) // 2, (session.screen[1] - h) // 2
    suggested = [left, top, left + w, top + h]
    session.send_dpi(192, suggested)
    wait_for("the suggested rectangle", lambda: (
        lambda i: i and i["outer"] == suggested)(session.window(TITLE)))
    window.refresh(192)
    canvas = next((c["rect"] for c in window.info["children"]
                   if c["class"] == "VeskaroCanvas"), None)
    x, y, cw, ch = window.canvas()
    check(canvas == [x, y, x + cw, y + ch], f"canvas at {canvas} after the change, "
                                            f"expected {[x, y, x + cw, y + ch]}")
    check_buttons(window)
    check_caption_font(session, window)
    # The old drawing survived, each pixel now a 2 x 2 block.
    after = window.picture()
    moved = [(px, py) for py in range(CANVAS[3]) for px in range(CANVAS[2])
             if any(after.pixel(2 * px + i, 2 * py + j) != before.pixel(px, py)
                    for i in (0, 1) for j in (0, 1))]
    check(not moved, f"{len(moved)} pixels of the drawing did not survive the change, "
                     f"the first at {moved[:3]}")
    check_pointer(session, window)
    # Later lines are drawn at the new scale, crisp.
    check_pen(session, window)
    # And back to 96 DPI: the drawing shrinks, and keeps every black pixel.
    w, h = OUTER
    left, top = (session.screen[0] - w) // 2, (session.screen[1] - h) // 2
    session.send_dpi(96, [left, top, left + w, top + h])
    wait_for("the window at 96 DPI", lambda: (
        lambda i: i and i["outer"] == [left, top, left + w, top + h])(session.window(TITLE)))
    window.refresh(96)
    check_buttons(window)
    shrunk = window.picture()
    lost = [(px, py) for py in range(CANVAS[3]) for px in range(CANVAS[2])
            if before.pixel(px, py) == BLACK and shrunk.pixel(px, py) != BLACK]
    check(not lost, f"{len(lost)} black pixels lost on the way back to 96 DPI")
    drawn = check_pen(session, window)
    # A DPI that is none: taken as 96, so nothing changes.
    for dpi in (0, 5000):
        session.send_dpi(dpi, [left, top, left + w, top + h])
        window.refresh(96)
        check_buttons(window)
        check(window.picture() == drawn, f"the drawing changed on a change to {dpi} DPI")
    window.key("Escape")


def bad_case(*setting):
    """A setting that is no DPI: the program starts at 96 DPI all the same."""
    def case(session):
        start(session, *setting)
        found = wait_for("the main window, with a focused control", lambda: (
            lambda w: w if w and w["active"] and w["focus"] else None)(
            session.window(TITLE)))
        client = found["client"]
        # The canvas by its class: its window text is its accessible name.
        sizes = {c["class"] if c["class"] == "VeskaroCanvas" else c["text"]: c["rect"]
                 for c in found["children"]}
        for name, (x, y, w, h) in (("VeskaroCanvas", CANVAS), ("clear", CLEAR),
                                   ("play", PLAY)):
            want = [client[0] + x, client[1] + y, client[0] + x + w, client[1] + y + h]
            check(sizes.get(name) == want, f"{name} at {sizes.get(name)}, expected {want}")
        session.xdotool("key", "Escape")
    return case


CASES = {
    **{f"scale_{dpi}": scaled_case(dpi) for dpi in (96, 120, 144, 192)},
    "dpi_changed": case_dpi_changed,
    "bad_dpi_zero": bad_case("REG_DWORD", "0"),
    "bad_dpi_above_limit": bad_case("REG_DWORD", "961"),
    "bad_dpi_absurd": bad_case("REG_DWORD", "5000"),
    "bad_dpi_negative": bad_case("REG_DWORD", "0xffffffff"),
}


class Session(e2e.Session):
    def __init__(self, folder, exe, probe):
        super().__init__(folder, exe, exe, probe)
        self.folder = folder

    def send_dpi(self, dpi, rect):
        try:
            subprocess.run(["/usr/lib/wine/wine64", self.probe_exe, "dpi", str(dpi),
                            *map(str, rect)], env=self.env, stdin=subprocess.DEVNULL,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                           timeout=e2e.TIMEOUT, check=True)
        except (subprocess.TimeoutExpired, subprocess.CalledProcessError) as e:
            raise Failure(f"WM_DPICHANGED was not delivered: {e}")


def main(folder, case, exe, probe):
    session = Session(folder, exe, probe)
    session.program = None
    try:
        CASES[case](session)
        ended = session.program.exit_code()
        check(ended == 0, f"exit code {ended}, expected 0")
    except Failure as failure:
        print(f"{case}: {failure}", file=sys.stderr)
        return 1
    finally:
        if session.program:
            session.program.end()
        session.xdotool("mouseup", 1)
    print(f"{case}: passed")
    return 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:5]))
