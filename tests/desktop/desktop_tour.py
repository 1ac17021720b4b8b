#!/usr/bin/env python3
"""Drives the built program as a user meets it: under Xvfb with a window manager (openbox) and a
tray panel (trayer), once with a dark and once with a light panel, at 1440x900 and at 1024x700,
then with the panel on the screen's bottom edge, once with a window manager that starts (and
frames the window) only after the program's first picture, once with a tray panel that starts only
after the program (its icon must come to the panel all the same), and as a first start (no window
frame kept from an earlier run) on a 1366x768 laptop screen and at 1024x700.
It opens the companion from the tray and taps every tab, opens every menu of the menu bar and the
smart scan's deletion-mode menu, shows Startup Speed with an entry of a 70-character name and one
linked in from a deep folder (every entry's switch whole in the window), opens Settings in a first start's first seconds, and checks each
picture: the Settings sheet drawn at once and the section behind it still its own, the window's
whole frame on the screen (however late the window manager tells its decorations), the companion
whole in the screen's area
beside the panel, the panel really dark or light around the tray icon and the icon at 3:1 or more
against it, the companion's tab bar one height on every tab, each tab's own title and rows (no two
tabs show the same body), and every menu's text readable against its background. The pictures are
saved under the folder given as the second argument.

Usage: desktop_tour.py BUILT_PROGRAM PICTURE_FOLDER
"""

import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import zlib

TOOLS = ["Xvfb", "openbox", "trayer", "xdotool", "xwd", "xwininfo", "xprop"]

# A startup entry's name of 70 characters: its row must keep its switch in the window.
STARTUP_LONG_NAME = "Background Synchronisation Helper for the Shared Team Calendar Service"
STARTUP_SWITCHES = 3  # the fixture's entries with a switch (the linked one has none)
SWITCH_GREEN = (0x30, 0xD1, 0x58)  # a switch that is on
PANEL_WIDTH = 120
# The panels' colours as trayer tints them: a light panel must be light, a dark one dark, or the
# tray icon was never seen on that kind of panel.
PANEL_LUMINANCE = {"dark": (0.0, 0.05), "light": (0.6, 1.0)}


class TourFailure(Exception):
    pass


# --- Pictures -------------------------------------------------------------------------------------

class Picture:
    """A screen picture read from xwd's output: 24-bit colour in 32-bit pixels."""

    def __init__(self, raw):
        header = struct.unpack(">25I", raw[:100])
        header_size, _, pixmap_format, depth, width, height = header[:6]
        byte_order, bits_per_pixel, bytes_per_line = header[7], header[11], header[12]
        red_mask, ncolors = header[14], header[19]
        # Pixels of 24 bits are packed three bytes apart, whatever room the lines leave.
        step = bits_per_pixel // 8
        if pixmap_format != 2 or depth < 24 or step not in (3, 4) or bytes_per_line < width * step:
            raise TourFailure("xwd gave a picture this tour cannot read")
        start = header_size + ncolors * 12
        data = raw[start:start + bytes_per_line * height]
        # Keep it as RGB rows whatever the server's byte order.
        rgb = bytearray(width * height * 3)
        for y in range(height):
            row = data[y * bytes_per_line: y * bytes_per_line + width * step]
            if byte_order == 0:  # least significant byte first: B G R (X)
                b, g, r = row[0::step], row[1::step], row[2::step]
            else:                # (X) R G B
                r, g, b = row[step - 3::step], row[step - 2::step], row[step - 1::step]
            if red_mask == 0xff:  # a server that puts red low
                r, b = b, r
            line = bytearray(width * 3)
            line[0::3], line[1::3], line[2::3] = r, g, b
            rgb[y * width * 3:(y + 1) * width * 3] = line
        self.width, self.height, self.rgb = width, height, bytes(rgb)

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        return self.rgb[i], self.rgb[i + 1], self.rgb[i + 2]

    def crop(self, x, y, w, h):
        x, y = max(0, x), max(0, y)
        w, h = min(w, self.width - x), min(h, self.height - y)
        piece = Picture.__new__(Picture)
        piece.width, piece.height = w, h
        piece.rgb = b"".join(self.rgb[((y + r) * self.width + x) * 3:((y + r) * self.width + x + w) * 3] for r in range(h))
        return piece

    def save_png(self, path):
        rows = b"".join(b"\x00" + self.rgb[y * self.width * 3:(y + 1) * self.width * 3] for y in range(self.height))
        def chunk(kind, body):
            return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xffffffff)
        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0))
                    + chunk(b"IDAT", zlib.compress(rows, 6)) + chunk(b"IEND", b""))


def luminance(rgb):
    def channel(c):
        c = c / 255.0
        return c / 12.92 if c <= 0.03928 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = rgb
    return 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b)


def contrast(a, b):
    la, lb = luminance(a), luminance(b)
    return (max(la, lb) + 0.05) / (min(la, lb) + 0.05)


def readability(menu):
    """The background (the commonest colour) and, row band by row band, the strongest contrast of
    any pixel against it: a menu drawn black on black has none, a readable one has text in every
    band of an entry's height."""
    counts = {}
    for y in range(2, menu.height - 2):
        for x in range(2, menu.width - 2, 2):
            p = menu.pixel(x, y)
            counts[p] = counts.get(p, 0) + 1
    background = max(counts, key=counts.get)
    inked_rows = 0
    best = 1.0
    for y in range(2, menu.height - 2):
        row_best = max(contrast(menu.pixel(x, y), background) for x in range(4, menu.width - 4, 2))
        best = max(best, row_best)
        if row_best >= 3.0:
            inked_rows += 1
    return background, best, inked_rows


def panel_background(picture, panel_box, icon_box):
    """The panel's commonest colour outside the icon and the share of the panel's pixels that have it."""
    px, py, pw, ph = panel_box
    ix, iy, iw, ih = icon_box
    counts, total = {}, 0
    for y in range(py + 2, py + ph - 2):
        for x in range(px + 2, px + pw - 2):
            if ix - 2 <= x < ix + iw + 2 and iy - 2 <= y < iy + ih + 2:
                continue
            p = picture.pixel(x, y)
            counts[p] = counts.get(p, 0) + 1
            total += 1
    if not total:
        return None, 0.0
    colour = max(counts, key=counts.get)
    return colour, counts[colour] / total


def icon_ink(icon, background):
    """How the icon stands out from the panel: its strongest contrast, and the pixels that contrast
    at least 3:1 (the ink a user sees): their share of the icon and how much of its width and height
    they span. A stray pixel is no readable icon; an outline around the whole drawing is."""
    strong = []
    best = 1.0
    for y in range(icon.height):
        for x in range(icon.width):
            c = contrast(icon.pixel(x, y), background)
            best = max(best, c)
            if c >= 3.0:
                strong.append((x, y))
    if not strong:
        return best, 0.0, 0.0, 0.0
    xs, ys = [x for x, _ in strong], [y for _, y in strong]
    share = len(strong) / float(icon.width * icon.height)
    return best, share, (max(xs) - min(xs) + 1) / float(icon.width), (max(ys) - min(ys) + 1) / float(icon.height)


def sheet_paint(picture):
    """How many colours a window's picture holds (a coarse count) and the share of it that is pure
    black: a window never drawn is one colour, black where the display server left it unfilled."""
    colours, black, total = set(), 0, 0
    for y in range(0, picture.height, 3):
        for x in range(0, picture.width, 3):
            p = picture.pixel(x, y)
            colours.add((p[0] // 16, p[1] // 16, p[2] // 16))
            black += p == (0, 0, 0)
            total += 1
    return len(colours), black / float(max(total, 1))


def tinted_share(picture):
    """The share of a picture's pixels in a strong colour (the accent's blue, a tint), not a grey."""
    tinted, total = 0, 0
    for y in range(0, picture.height, 2):
        for x in range(0, picture.width, 2):
            r, g, b = picture.pixel(x, y)
            tinted += max(r, g, b) - min(r, g, b) >= 100
            total += 1
    return tinted / float(max(total, 1))


def well_height(picture, x, top):
    """The height of the tab bar's well in the column `x` (a gap between two tabs): the run of the
    colour found just inside its top edge."""
    colour = picture.pixel(x, top + 2)
    y = top + 2
    while y < picture.height and picture.pixel(x, y) == colour:
        y += 1
    return y - top


def first_tint(picture, top):
    """The first strongly coloured pixel from `top` down in the left band, coarsely rounded."""
    for y in range(top, picture.height - 50):
        for x in range(14, min(70, picture.width)):
            r, g, b = picture.pixel(x, y)
            if max(r, g, b) - min(r, g, b) >= 100:
                return (r // 48, g // 48, b // 48)
    return None


# --- The display ----------------------------------------------------------------------------------

class Desktop:
    """An X display of the given size. Its window manager and its tray panel (on the `edge` given)
    start with it, or, with `late_window_manager`, only when start_window_manager() is called: a
    window manager that frames the program's window well after its first picture. With `late_panel`
    the window manager starts with the display and the panel only when start_panel() is called."""

    def __init__(self, width, height, panel, workdir, edge="top", late_window_manager=False, late_panel=False):
        self.width, self.height, self.panel, self.workdir = width, height, panel, workdir
        self.edge, self.late_window_manager, self.late_panel = edge, late_window_manager, late_panel
        self.processes = []
        try:
            self.open_display()
        except BaseException:
            self.close()  # what was started before the failure ends with it
            raise

    def open_display(self):
        width, height = self.width, self.height
        read_end, write_end = os.pipe()
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{width}x{height}x24",
                                 "-nolisten", "tcp", "-noreset"], pass_fds=(write_end,),
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.processes.append(xvfb)
        os.close(write_end)
        number = b""
        deadline = time.time() + 20
        while not number.endswith(b"\n") and time.time() < deadline:
            piece = os.read(read_end, 16)
            if not piece:
                break
            number += piece
        os.close(read_end)
        if not number.strip():
            raise TourFailure("Xvfb did not start")
        self.display = ":" + number.decode().strip()
        self.env = dict(os.environ, DISPLAY=self.display)
        for name in ("WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "QT_QPA_PLATFORMTHEME"):
            self.env.pop(name, None)
        if not self.late_window_manager:
            self.start_window_manager()
            if not self.late_panel:
                self.start_panel()

    def start_window_manager(self):
        self.start(["openbox", "--sm-disable"])
        self.wait(lambda: b"_NET_SUPPORTING_WM_CHECK(WINDOW)" in self.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"]),
                  "openbox did not take the screen")

    def start_panel(self):
        tint = "0x1e1e1e" if self.panel == "dark" else "0xececec"
        # trayer now and then ends at once on a busy machine: it gets a second start.
        for attempt in (1, 2):
            # A panel wider than its one icon, so the picture shows the panel's own colour around
            # the icon (as wide as its icons, the panel left the bare black root beside the icon).
            trayer = self.start(["trayer", "--edge", self.edge, "--align", "right", "--widthtype", "pixel",
                                 "--width", str(PANEL_WIDTH), "--height", "28", "--transparent", "true",
                                 "--alpha", "0", "--tint", tint,
                                 "--SetDockType", "true", "--SetPartialStrut", "true", "--expand", "true",
                                 "--distance", "0"])
            try:
                self.wait(lambda: self.window_ids(["--class", "trayer"]) or self.window_ids(["--name", "panel"]),
                          "the tray panel did not show", timeout=30)
                break
            except TourFailure:
                trayer.kill()
                trayer.wait()
                if attempt == 2:
                    raise

    def start(self, argv, env=None, **kw):
        p = subprocess.Popen(argv, env=env or self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, **kw)
        self.processes.append(p)
        return p

    def run(self, argv, check=False):
        result = subprocess.run(argv, env=self.env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=30)
        if check and result.returncode != 0:
            raise TourFailure(" ".join(argv) + " failed")
        return result.stdout

    def wait(self, condition, what, timeout=20.0):
        deadline = time.time() + timeout
        while time.time() < deadline:
            value = condition()
            if value:
                return value
            time.sleep(0.1)
        raise TourFailure(what)

    def window_ids(self, query):
        out = self.run(["xdotool", "search", "--onlyvisible"] + query)
        return [int(line) for line in out.split()]

    def geometry(self, window):
        info = self.run(["xwininfo", "-id", str(window)]).decode()
        values = {}
        for line in info.splitlines():
            if ":" in line:
                key, _, value = line.strip().partition(":")
                values[key] = value.strip()
        return (int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"]),
                int(values["Width"]), int(values["Height"]))

    def top_windows(self):
        """Every mapped window directly below the root: x, y, width, height and id."""
        out = self.run(["xwininfo", "-root", "-children"]).decode()
        windows = []
        for line in out.splitlines():
            line = line.strip()
            if not line.startswith("0x"):
                continue
            window = int(line.split()[0], 16)
            try:
                attributes = self.run(["xwininfo", "-id", str(window)]).decode()
            except subprocess.TimeoutExpired:
                continue
            if "Map State: IsViewable" not in attributes:
                continue
            try:
                windows.append((self.geometry(window), window))
            except (KeyError, ValueError):
                continue  # gone between the listing and the question (a menu closing, a tooltip)
        return windows

    def picture(self, window=None):
        # A popup (a menu, the companion) is read from its own window: Xvfb leaves windows that
        # save what is under them out of the root's picture.
        where = ["-id", str(window)] if window else ["-root"]
        return Picture(self.run(["xwd", "-silent"] + where, check=True))

    def click(self, x, y, button=1):
        self.run(["xdotool", "mousemove", "--sync", str(x), str(y), "click", str(button)])

    def key(self, *keys):
        self.run(["xdotool", "key", "--clearmodifiers"] + list(keys))

    def close(self):
        for p in reversed(self.processes):
            if p.poll() is None:
                p.terminate()
        for p in reversed(self.processes):
            try:
                p.wait(timeout=5)
            except subprocess.TimeoutExpired:
                p.kill()
                p.wait()


# --- The tour ---------------------------------------------------------------------------------------

def fixture_home(root, stored_frame):
    home = os.path.join(root, "home")
    config = os.path.join(home, ".config", "Harborstead")
    os.makedirs(config)
    runtime = os.path.join(root, "runtime")
    os.makedirs(runtime, mode=0o700)
    with open(os.path.join(config, "Harborstead.conf"), "w") as f:
        # The settings store's own form: each value tagged with its type.
        f.write("[General]\nharborstead.has_completed_onboarding_v4=bool:true\n")
        if stored_frame:
            f.write("harborstead.window_frame=\"string:%s\"\n" % stored_frame)
    for folder in ("Documents", "Downloads", ".cache/pip"):
        os.makedirs(os.path.join(home, folder), exist_ok=True)
    with open(os.path.join(home, ".cache/pip/wheel.bin"), "wb") as f:
        f.write(b"x" * 300000)
    # Startup entries: two of ordinary names, one of a 70-character name, and one linked in from a
    # deep dotfiles folder (its "path → target" line is long); all on, the linked one has no switch.
    autostart = os.path.join(home, ".config", "autostart")
    dotfiles = os.path.join(home, "dotfiles", "desktop-session-configuration", "autostart-entries", ".config", "autostart")
    os.makedirs(autostart)
    os.makedirs(dotfiles)
    entries = [(autostart, "notes.desktop", "Notes"), (autostart, "clipboard.desktop", "Clipboard"),
               (autostart, "calendar-sync.desktop", STARTUP_LONG_NAME),
               (dotfiles, "linked-calendar-synchronisation-helper.desktop", "Linked Helper")]
    for folder, name, title in entries:
        with open(os.path.join(folder, name), "w") as f:
            f.write(f"[Desktop Entry]\nType=Application\nName={title}\nExec=/bin/true\n")
    os.symlink(os.path.join(dotfiles, "linked-calendar-synchronisation-helper.desktop"),
               os.path.join(autostart, "linked-calendar-synchronisation-helper.desktop"))
    return {"HOME": home, "XDG_CONFIG_HOME": os.path.join(home, ".config"),
            "XDG_DATA_HOME": os.path.join(home, ".local/share"), "XDG_CACHE_HOME": os.path.join(home, ".cache"),
            "XDG_RUNTIME_DIR": runtime, "QT_QPA_PLATFORM": "xcb", "DBUS_SESSION_BUS_ADDRESS": "disabled:"}


class Tour:
    def __init__(self, program, pictures):
        self.program, self.pictures = program, pictures
        self.failures = []
        self.saved = []

    def expect(self, condition, message):
        if not condition:
            self.failures.append(message)
            print("FAIL: " + message, flush=True)
        return condition

    def save(self, picture, name):
        path = os.path.join(self.pictures, name + ".png")
        picture.save_png(path)
        self.saved.append(path)
        return path

    def run_on(self, width, height, panel, edge="top", late_window_manager=False, first_start=False,
               late_panel=False):
        tag = f"{width}x{height}-{panel}" + ("" if edge == "top" else f"-{edge}-panel") + \
            ("-late-wm" if late_window_manager else "") + ("-first-start" if first_start else "") + \
            ("-late-panel" if late_panel else "")
        root = tempfile.mkdtemp(prefix="harborstead-tour-")
        desktop = Desktop(width, height, panel, root, edge, late_window_manager, late_panel)
        try:
            # A frame kept from a larger screen: it must come back inside this one, frame included.
            # A first start keeps no frame: the window the program chooses must fit all the same.
            stored = "0,0,1440,900,0" if width < 1440 and not first_start else ""
            env = dict(desktop.env, **fixture_home(root, stored))
            app = desktop.start([self.program], env=env)
            window = desktop.wait(lambda: desktop.window_ids(["--name", "^Harborstead$"]), "the main window did not show",
                                  timeout=40)[0]
            if late_window_manager:
                # The decorations arrive well after the first picture (a busy desktop): the program
                # fits its frame when they come, whenever that is.
                time.sleep(2.5)
                desktop.start_window_manager()
                self.check_frame(desktop, window, tag)
                self.save(desktop.picture(), f"window-{tag}")
                return
            time.sleep(1.5)  # the first picture
            if app.poll() is not None:
                raise TourFailure("the program ended")
            self.check_frame(desktop, window, tag)
            self.save(desktop.picture(), f"window-{tag}")
            if first_start:
                self.tour_settings_at_start(desktop, window, tag)
                return
            if late_panel:
                # The panel comes after the program and its icon (a session that starts its panel
                # late, or a panel restarted): the icon is docked in it all the same.
                desktop.start_panel()
                desktop.wait(lambda: [w for w in desktop.window_ids(["--class", "harborstead"])
                                      if desktop.geometry(w)[2] <= 64], f"{tag}: the icon did not come to the panel",
                             timeout=20)
                time.sleep(0.5)
                self.tour_companion(desktop, tag)
                return
            self.tour_menu_bar(desktop, window, tag)
            self.tour_companion(desktop, tag)
            self.tour_startup(desktop, window, tag)
            self.tour_smart_scan_menu(desktop, window, tag)
        finally:
            desktop.close()
            shutil.rmtree(root, ignore_errors=True)

    def frame_of(self, desktop, window):
        """The window's whole frame (title bar and borders included) and its title bar's height."""
        x, y, w, h = desktop.geometry(window)
        extents = desktop.run(["xprop", "-id", str(window), "_NET_FRAME_EXTENTS"]).decode()
        left = right = top = bottom = 0
        if "=" in extents:
            left, right, top, bottom = (int(v) for v in extents.split("=")[1].split(","))
        return (x - left, y - top, w + left + right, h + top + bottom), top

    def check_frame(self, desktop, window, tag):
        def inside(frame):
            return frame[0] >= 0 and frame[1] >= 0 and frame[0] + frame[2] <= desktop.width and \
                frame[1] + frame[3] <= desktop.height
        # However late the window manager tells its decorations (a loaded machine), the program
        # fits its frame once they are known: the frame is looked at until it fits or time is up.
        deadline = time.time() + 20
        frame, top = self.frame_of(desktop, window)
        while not (top > 0 and inside(frame)) and time.time() < deadline:
            time.sleep(0.25)
            frame, top = self.frame_of(desktop, window)
        self.expect(top > 0, f"{tag}: the window manager framed the window (title bar {top} px)")
        self.expect(inside(frame), f"{tag}: the whole frame {frame} lies on the {desktop.width}x{desktop.height} screen")

    def new_windows(self, desktop, before):
        known = {w for _, w in before}
        return [(g, w) for g, w in desktop.top_windows() if w not in known]

    def check_menu(self, desktop, name, before):
        def read_menu():
            opened = self.new_windows(desktop, before)
            if not opened:
                return None
            _, window = max(opened, key=lambda item: item[0][2] * item[0][3])
            # The pointer away from the entries, so no entry is drawn highlighted.
            desktop.run(["xdotool", "mousemove", "--sync", str(desktop.width - 2), str(desktop.height - 2)])
            time.sleep(0.4)
            try:
                return desktop.picture(window)
            except TourFailure:
                # A window that went before its picture (the previous menu closing late, a
                # tooltip): the menu is looked for again.
                return None
        menu = desktop.wait(read_menu, f"{name}: no menu opened", timeout=10)
        path = self.save(menu, name)
        background, best, inked = readability(menu)
        self.expect(best >= 3.0 and inked >= 6,
                    f"{name}: text readable against its background {background} (best contrast {best:.1f}, "
                    f"{inked} rows with text) — {path}")

    def tour_menu_bar(self, desktop, window, tag):
        desktop.run(["xdotool", "windowactivate", "--sync", str(window)])
        x, y, w, h = desktop.geometry(window)
        for index, title in enumerate(["harborstead", "view", "actions", "navigate"]):
            before = desktop.top_windows()
            desktop.click(x + 30, y + 10)  # the menu bar's first title
            if index:
                # The first title's menu opens before the keys move on from it; taken for known,
                # it is never the picture when a busy machine is slow to close it.
                desktop.wait(lambda: self.new_windows(desktop, before), f"menu-{title}-{tag}: the first menu did not open",
                             timeout=10)
                before = desktop.top_windows()
                desktop.key(*(["Right"] * index))
            self.check_menu(desktop, f"menu-{title}-{tag}", before)
            desktop.key("Escape")
            desktop.key("Escape")
            time.sleep(0.2)

    def tour_companion(self, desktop, tag):
        icons = [g for g, w in ((desktop.geometry(w), w) for w in desktop.window_ids(["--class", "harborstead"]))
                 if g[2] <= 64 and g[3] <= 64]
        if not self.expect(icons, f"{tag}: the tray shows the program's icon"):
            return
        ix, iy, iw, ih = icons[0]
        time.sleep(0.5)  # the icon drawn over the panel's background
        shot = desktop.picture()
        icon = shot.crop(ix, iy, iw, ih)
        panels = [g for g in (desktop.geometry(w) for w in desktop.window_ids(["--class", "trayer"]))
                  if g[0] <= ix and ix + iw <= g[0] + g[2] and g[1] <= iy and iy + ih <= g[1] + g[3]]
        if not self.expect(panels, f"{tag}: the tray panel holds the icon"):
            return
        box = max(panels, key=lambda g: g[2] * g[3])
        self.save(shot.crop(box[0] - 20, box[1] - 6, box[2] + 40, box[3] + 12), f"tray-{tag}")
        background, uniform = panel_background(shot, box, (ix, iy, iw, ih))
        low, high = PANEL_LUMINANCE[desktop.panel]
        self.expect(background is not None and low <= luminance(background) <= high and uniform >= 0.9,
                    f"{tag}: the {desktop.panel} panel is {desktop.panel} around the icon: {background}, "
                    f"on {uniform:.0%} of it")
        best, share, wide, tall = icon_ink(icon, background or (0, 0, 0))
        print(f"{tag}: the tray icon against the {background} panel: contrast {best:.1f}, "
              f"{share:.0%} of it at 3:1 or more, spanning {wide:.0%} x {tall:.0%}", flush=True)
        self.expect(best >= 3.0 and share >= 0.1 and wide >= 0.6 and tall >= 0.6,
                    f"{tag}: the tray icon reads on the {desktop.panel} panel (at least 3:1 over its whole drawing)")

        def open_companion():
            before = desktop.top_windows()
            desktop.click(ix + iw // 2, iy + ih // 2)
            opened = desktop.wait(lambda: [item for item in self.new_windows(desktop, before) if item[0][2] == 324],
                                  f"{tag}: the companion did not open from the tray", timeout=8)
            time.sleep(0.8)
            return opened[0][1]

        popup = open_companion()
        # The popup lies whole in the screen's area the panel leaves, whichever edge the panel is on.
        px, py, pw, ph = desktop.geometry(popup)
        area_top = box[1] + box[3] if desktop.edge == "top" else 0
        area_bottom = box[1] if desktop.edge == "bottom" else desktop.height
        self.expect(0 <= px and px + pw <= desktop.width and area_top <= py and py + ph <= area_bottom,
                    f"{tag}: the companion {pw}x{ph}+{px}+{py} opens inside the screen's free area "
                    f"(rows {area_top} to {area_bottom}, beside the {desktop.edge} panel)")
        # The tab bar: five equal tabs in a well inset 12 px, 38 px tall, 3 px apart.
        tab_width = (pw - 24 - 6 - 12) / 5.0
        bodies, bars = {}, {}
        for index, name in enumerate(["overview", "cpu", "memory", "disk", "developer"]):
            for attempt in range(2):
                try:
                    cx = int(px + 12 + 3 + index * (tab_width + 3) + tab_width / 2)
                    desktop.click(cx, py + 12 + 19)
                    time.sleep(0.9)
                    px, py, pw, ph = desktop.geometry(popup)
                    picture = desktop.picture(popup)
                    break
                except (TourFailure, KeyError, ValueError):
                    if attempt:
                        raise
                    # The popup went between two clicks (a busy machine's focus change): opened
                    # again from the tray, the tab is tried once more.
                    popup = open_companion()
                    px, py, pw, ph = desktop.geometry(popup)
            self.save(picture, f"companion-{name}-{tag}")
            # The first strong colour below the tab bar, left of the rows' texts: the tab's own
            # hero icon, drawn in the tab's tint (live figures change; the tint does not).
            bodies[name] = first_tint(picture, 52)
            # The well measured in a gap between two tabs away from the selected one (its shadow).
            gap = 3 if index < 3 else 0
            bars[name] = well_height(picture, int(12 + 3 + (gap + 1) * (tab_width + 3) - 1.5), 12)
        self.expect(len(set(bars.values())) == 1,
                    f"{tag}: the companion's tab bar keeps its height on every tab {bars}")
        names = list(bodies)
        for i, a in enumerate(names):
            for b in names[i + 1:]:
                self.expect(bodies[a] is not None and bodies[a] != bodies[b],
                            f"{tag}: the companion's {a} and {b} tabs show their own rows ({bodies[a]}, {bodies[b]})")
        desktop.key("Escape")
        time.sleep(0.3)

    def tour_settings_at_start(self, desktop, window, tag):
        """Settings opened in the program's first seconds: the sheet draws its own page at once, the
        section behind it keeps its own picture while the sheet is open, and Escape closes it."""
        desktop.run(["xdotool", "windowactivate", "--sync", str(window)])
        desktop.key("ctrl+comma")
        sheet = desktop.wait(lambda: desktop.window_ids(["--name", "^Settings"]), f"{tag}: Settings did not open",
                             timeout=10)[0]
        time.sleep(0.8)
        # The sheet is read from its own window: the root's picture leaves a transient window out.
        picture = desktop.picture(sheet)
        path = self.save(picture, f"settings-at-start-{tag}")
        colours, black = sheet_paint(picture)
        self.expect(colours >= 8 and black < 0.05,
                    f"{tag}: the Settings sheet opened at start draws its page ({colours} colours, "
                    f"{black:.0%} black) — {path}")
        # Moved aside, the sheet uncovers the section: its hero shows in the accent's tint.
        x, y, w, h = desktop.geometry(window)
        desktop.run(["xdotool", "windowmove", "--sync", str(sheet), str(desktop.width - 120), str(desktop.height - 60)])
        time.sleep(0.6)
        shot = desktop.picture()
        section = shot.crop(x + w // 4, y + 60, w // 2, h // 2)
        path = self.save(section, f"section-behind-settings-{tag}")
        self.expect(tinted_share(section) >= 0.002,
                    f"{tag}: the section behind the open Settings sheet shows its own picture — {path}")
        desktop.key("Escape")
        desktop.wait(lambda: not desktop.window_ids(["--name", "^Settings"]), f"{tag}: Escape did not close Settings",
                     timeout=10)

    def tour_startup(self, desktop, window, tag):
        """Startup Speed with the fixture's long entries: every switch of the fixture's entries shows
        whole inside the window (one long name or link line widening every row put them all out)."""
        desktop.run(["xdotool", "windowactivate", "--sync", str(window)])
        desktop.key("ctrl+alt+5")
        x, y, w, h = desktop.geometry(window)

        def switches():
            # Switches are green tracks in the window's right half: each is a run of rows holding
            # that green, as tall as a switch.
            shot = desktop.picture()
            runs, height = [], 0
            for row in range(max(0, y), min(shot.height, y + h)):
                green = any(shot.pixel(col, row) == SWITCH_GREEN for col in range(x + w // 2, min(shot.width, x + w)))
                if green:
                    height += 1
                elif height:
                    runs.append(height)
                    height = 0
            return shot, [r for r in runs if r >= 10]

        # The list comes once the scan has ended: looked at until its switches show or time is up.
        deadline = time.time() + 20
        shot, found = switches()
        while len(found) < STARTUP_SWITCHES and time.time() < deadline:
            time.sleep(0.5)
            shot, found = switches()
        path = self.save(shot, f"startup-{tag}")
        self.expect(len(found) >= STARTUP_SWITCHES,
                    f"{tag}: Startup Speed shows a switch for each of the {STARTUP_SWITCHES} switchable entries, a "
                    f"70-character name among them ({len(found)} found) — {path}")

    def tour_smart_scan_menu(self, desktop, window, tag):
        desktop.run(["xdotool", "windowactivate", "--sync", str(window)])
        desktop.key("ctrl+1")
        desktop.key("ctrl+r")
        x, y, w, h = desktop.geometry(window)

        def mode_button():
            # The results' header: the clean button, then the deletion mode's and the rescan's
            # grey buttons. The mode button is the first grey box right of the centre's clean button.
            shot = desktop.picture()
            for row in range(y + 60, y + min(h, 420), 4):
                runs, start, colour = [], None, None
                for col in range(x + w // 4, x + w - 10):
                    p = shot.pixel(col, row)
                    if start is not None and p == colour:
                        continue
                    if start is not None and col - start >= 60:
                        runs.append((start, col, colour))
                    start, colour = col, p
                # A button's grey is not the page's own colour: white between the letters of a
                # title is no button.
                page = shot.pixel(x + w // 4, row)
                greys = [r for r in runs if abs(r[2][0] - r[2][1]) < 6 and abs(r[2][1] - r[2][2]) < 6 and
                         60 <= r[1] - r[0] <= 260 and r[2] != page]
                for a, b in zip(greys, greys[1:]):
                    if a[2] == b[2] and 4 <= b[0] - a[1] <= 24:
                        return ((a[0] + a[1]) // 2, row)
            return None

        spot = desktop.wait(mode_button, f"{tag}: the smart scan's results with their deletion-mode button", timeout=60)
        time.sleep(1.0)  # the results settle before the button is pressed
        spot = mode_button() or spot
        self.save(desktop.picture(), f"smartscan-results-{tag}")
        before = desktop.top_windows()
        desktop.click(*spot)
        time.sleep(2)
        if not self.new_windows(desktop, before):
            desktop.click(*spot)  # a press the busy program missed
        self.check_menu(desktop, f"smartscan-mode-menu-{tag}", before)
        desktop.key("Escape")


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    missing = [tool for tool in TOOLS if shutil.which(tool) is None]
    if missing:
        print("missing tools (scripts/setup installs them): " + ", ".join(missing))
        return 1
    program, pictures = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    os.makedirs(pictures, exist_ok=True)
    tour = Tour(program, pictures)
    # Each size with a dark and a light top panel, each with a bottom panel, a window manager that
    # frames the window late, first starts (no frame kept) on a laptop's screen and the smallest, and
    # a panel that starts after the program.
    runs = [(width, height, panel, "top", False, False, False) for width, height in ((1440, 900), (1024, 700))
            for panel in ("dark", "light")]
    runs += [(1440, 900, "light", "bottom", False, False, False), (1024, 700, "dark", "bottom", False, False, False),
             (1024, 700, "dark", "top", True, False, False), (1366, 768, "light", "bottom", False, True, False),
             (1024, 700, "dark", "top", False, True, False), (1024, 700, "light", "top", False, False, True)]
    for width, height, panel, edge, late, first, late_panel in runs:
        try:
            tour.run_on(width, height, panel, edge, late, first, late_panel)
        except TourFailure as failure:
            tour.expect(False, f"{width}x{height} {panel} {edge}{' late' if late else ''}"
                               f"{' first start' if first else ''}{' late panel' if late_panel else ''}: {failure}")
    print("pictures:\n  " + "\n  ".join(tour.saved))
    if tour.failures:
        print(f"{len(tour.failures)} check(s) failed")
        return 1
    print("every check passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
