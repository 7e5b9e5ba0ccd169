"""The Windows installer as a user meets it, under Wine in a fresh prefix with
a virtual desktop on its own Xvfb: a silent install puts the tested
veskaro.exe and the licence in Program Files, one Start-menu shortcut that
names the exe and carries the program's icon, and one "Apps & features" entry;
the installed program starts and ends with Esc; a second install of the same
version repairs and duplicates nothing; a later version, made from the same
files, replaces it; the uninstall leaves no file and no registry value of its
own behind. The refusal on 32-bit Windows is checked in the database, since no
32-bit Wine is at hand.

usage: msi_test.py <veskaro-x.y.z-x64.msi> <veskaro.exe> <veskaro.ico> <probe.exe> <state folder>
                   <cmake> <CPackConfig.cmake>
"""

import json
import os
import re
import struct
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
WINE_ENV = os.path.join(HERE, "../win32/wine-env.sh")
sys.path.insert(0, os.path.join(HERE, "../win32"))
from e2e_test import TIMEOUT, TITLE, Failure, check, wait_for  # noqa: E402

LICENCE = os.path.join(HERE, "../../LICENSE")
WINE = "/usr/lib/wine/wine64"
VERSION, LATER = "1.0.0", "1.0.1"
PUBLISHER = "The Veskaro developers"
INSTALLED = r"C:\Program Files\Veskaro"
START_MENUS = [  # the machine's and the user's; Wine puts even per-machine ones in the second
    "ProgramData/Microsoft/Windows/Start Menu/Programs",
    "users/{user}/AppData/Roaming/Microsoft/Windows/Start Menu/Programs",
]
UNINSTALL = r"HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\CurrentVersion\Uninstall"
PRODUCTS = r"HKEY_LOCAL_MACHINE\Software\Classes\Installer\Products"


def packed(guid):
    """A GUID as Windows Installer writes it in its registry keys."""
    hexes = guid.strip("{}").replace("-", "")
    swap = lambda s: "".join(s[i + 1] + s[i] for i in range(0, len(s), 2))
    return (hexes[7::-1] + hexes[11:7:-1] + hexes[15:11:-1] + swap(hexes[16:])).upper()


def msi_table(msi, table):
    """Rows of one table of the database, as dictionaries."""
    text = subprocess.run(["msiinfo", "export", msi, table], check=True,
                          capture_output=True, text=True).stdout
    lines = text.splitlines()
    names = lines[0].split("\t")
    return [dict(zip(names, line.split("\t"))) for line in lines[3:] if line]


def shell_link(path):
    """Target, working folder and icon of a .lnk file (MS-SHLLINK)."""
    data = open(path, "rb").read()
    check(data[:4] == b"L\0\0\0", f"{path} is not a shell link")
    flags = struct.unpack_from("<I", data, 0x14)[0]
    at = 0x4C
    if flags & 0x1:  # the item ID list
        at += 2 + struct.unpack_from("<H", data, at)[0]
    target = None
    if flags & 0x2:  # the link info, with the local path
        size, header, _, _, local = struct.unpack_from("<5I", data, at)
        if header >= 0x24:
            unicode_at = at + struct.unpack_from("<I", data, at + 0x1C)[0]
            end = data.index(b"\0\0", unicode_at)
            end += (end - unicode_at) % 2
            target = data[unicode_at:end].decode("utf-16-le")
        else:
            target = data[at + local:data.index(b"\0", at + local)].decode("latin-1")
        at += size
    strings = {}
    for bit, name in ((0x4, "name"), (0x8, "relative"), (0x10, "folder"), (0x20, "arguments"),
                      (0x40, "icon")):
        if flags & bit:
            count = struct.unpack_from("<H", data, at)[0]
            # Wine counts the terminating zero too.
            strings[name] = data[at + 2:at + 2 + 2 * count].decode("utf-16-le").rstrip("\0")
            at += 2 + 2 * count
    return target, strings


class Prefix:
    """A fresh Wine prefix of this test's own, its server and an Xvfb."""

    def __init__(self, state):
        self.state, self.path, self.xvfb, self.log = state, None, None, None

    def start(self):
        state = self.state
        os.makedirs(state, exist_ok=True)
        setup = (f'. "{WINE_ENV}" && veskaro_wine_use_prefix msi "{state}" && '
                 'veskaro_wine_make_prefix >"$WINEPREFIX.log" 2>&1 && echo "$WINEPREFIX"')
        self.path = subprocess.run(["bash", "-c", setup], check=True, capture_output=True,
                                   text=True, env=dict(os.environ, DISPLAY="")).stdout.strip()
        display = os.path.join(state, "display")
        if os.path.exists(display):
            os.remove(display)
        # -displayfd: the server picks a free display, so parallel runs never meet.
        self.xvfb = subprocess.Popen(
            ["bash", "-c", 'exec Xvfb -displayfd 3 -noreset -screen 0 1024x768x24 '
             '-nolisten tcp 3>"$0"', display], stdin=subprocess.DEVNULL,
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        number = wait_for("Xvfb", lambda: os.path.exists(display) and open(display).read().strip())
        self.env = dict(os.environ, WINEPREFIX=self.path, DISPLAY=f":{number}",
                        WINEDEBUG="-all",
                        # No menu entries on the host: they would outlive the prefix.
                        WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d")
        self.log = open(os.path.join(state, "wine.log"), "ab")
        # The server stays until close(), so the prefix's services start once.
        subprocess.run(["bash", "-c", f'. "{WINE_ENV}" && veskaro_wine_warm_up -p'],
                       env=self.env, check=True)
        self.user = next(d for d in os.listdir(os.path.join(self.path, "drive_c/users"))
                         if d != "Public")

    def wine(self, *args, timeout=120):
        # Output to a file: Wine's services inherit it, and a pipe would never end.
        return subprocess.run([WINE, *args], env=self.env, stdin=subprocess.DEVNULL,
                              stdout=self.log, stderr=subprocess.STDOUT,
                              timeout=timeout).returncode

    def drive_c(self, *parts):
        return os.path.join(self.path, "drive_c", *parts)

    def unix(self, windows_path):
        check(windows_path.upper().startswith("C:\\"), f"{windows_path} is not on drive C")
        return self.drive_c(*windows_path[3:].split("\\"))

    def files(self):
        root = self.drive_c()
        return {os.path.relpath(os.path.join(folder, name), root)
                for folder, folders, names in os.walk(root) for name in names + folders}

    def registry(self):
        """Every value of the registry as (key, 'name=data'), and every key."""
        out = os.path.join(self.state, "registry.reg")
        check(self.wine("regedit", "/E", "Z:" + out.replace("/", "\\")) == 0, "regedit failed")
        text = open(out, "rb").read().decode("utf-16")
        values, keys, key = set(), set(), None
        for line in re.sub(r"\\\r?\n\s*", "", text).splitlines():
            if line.startswith("["):
                key = line[1:-1]
                keys.add(key)
            elif line and key:
                values.add((key, line))
        return values, keys

    def probe_windows(self, probe):
        path = os.path.join(self.state, "probe.json")
        with open(path, "wb") as out:
            subprocess.run([WINE, probe], env=self.env, stdin=subprocess.DEVNULL, stdout=out,
                           stderr=subprocess.DEVNULL, timeout=TIMEOUT, check=True)
        with open(path, encoding="utf-8") as f:
            return json.load(f)

    def close(self):
        if self.path:
            subprocess.run(["bash", "-c", f'. "{WINE_ENV}" && "$VESKARO_WINESERVER" -k'],
                           env=dict(os.environ, WINEPREFIX=self.path), stderr=subprocess.DEVNULL)
            subprocess.run(["rm", "-rf", self.path, self.path + ".lock", self.path + ".log"])
        if self.xvfb:
            self.xvfb.kill()
            self.xvfb.wait()
        if self.log:
            self.log.close()


def shortcuts(prefix):
    found = []
    for folder in START_MENUS:
        path = prefix.drive_c(*folder.format(user=prefix.user).split("/"))
        found += [os.path.join(path, n) for n in os.listdir(path) if n.endswith(".lnk")]
    return found


def check_refuses_32_bit(msi):
    conditions = {row["Condition"]: row["Description"] for row in msi_table(msi, "LaunchCondition")}
    check("Installed OR VersionNT64" in conditions,
          f"no launch condition on 64-bit Windows: {conditions}")
    message = conditions.get("Installed OR VersionNT64", "")
    check("64" in message and TITLE in message, f"the 32-bit refusal says {message!r}")
    template = subprocess.run(["msiinfo", "suminfo", msi], check=True, capture_output=True,
                              text=True).stdout
    check(re.search(r"^Template: x64;", template, re.M), f"not an x64 package: {template}")


def later_msi(cmake, config, exe, state):
    """The installer of a later version, made by the build's own script."""
    stage, out = os.path.join(state, "later-stage"), os.path.join(state, "later")
    for folder in (stage, out):
        subprocess.run(["rm", "-rf", folder], check=True)
        os.makedirs(folder)
    for source, name in ((exe, "veskaro.exe"), (LICENCE, "LICENSE.txt")):
        with open(source, "rb") as f, open(os.path.join(stage, name), "wb") as g:
            g.write(f.read())
    subprocess.run([cmake, f"-DCONFIG={config}", f"-DVERSION={LATER}", f"-DSTAGE={stage}",
                    f"-DOUT={out}", "-P", os.path.join(HERE, "later_msi.cmake")],
                   check=True, stdout=subprocess.DEVNULL)
    return os.path.join(out, f"veskaro-{LATER}-x64.msi")


def check_installed(prefix, exe, icon, product_code, version=VERSION):
    installed = prefix.unix(INSTALLED + r"\veskaro.exe")
    check(os.path.isfile(installed), "no veskaro.exe in Program Files")
    check(open(installed, "rb").read() == open(exe, "rb").read(),
          "the installed veskaro.exe is not the tested one")
    licence = prefix.unix(INSTALLED + r"\LICENSE.txt")
    check(os.path.isfile(licence) and open(licence, "rb").read().replace(b"\r\n", b"\n") ==
          open(LICENCE, "rb").read(), "no LICENSE.txt beside it, or not the project's")

    links = shortcuts(prefix)
    check([os.path.basename(p) for p in links] == [TITLE + ".lnk"],
          f"Start-menu shortcuts: {links}")
    target, strings = shell_link(links[0])
    check(target == INSTALLED + r"\veskaro.exe", f"the shortcut points at {target}")
    folder = strings.get("folder", "").rstrip("\\")
    check(folder == INSTALLED, f"the shortcut starts in {folder}")
    shown = strings.get("icon", "")
    check(shown and open(prefix.unix(shown), "rb").read() == open(icon, "rb").read(),
          f"the shortcut's icon {shown!r} is not the program's")

    values, keys = prefix.registry()
    entries = [k for k in keys if k.startswith(UNINSTALL + "\\")
               and (k, f'"DisplayName"="{TITLE}"') in values]
    check(entries == [f"{UNINSTALL}\\{product_code}"], f"uninstall entries: {entries}")
    for value in (f'"DisplayName"="{TITLE}"', f'"DisplayVersion"="{version}"',
                  f'"Publisher"="{PUBLISHER}"'):
        check((entries[0], value) in values, f"the uninstall entry lacks {value}")
    # "Apps & features" takes an installer's icon from its product registration.
    product = f"{PRODUCTS}\\{packed(product_code)}"
    shown = next((v.split("=", 1)[1].strip('"') for k, v in values
                  if k == product and v.startswith('"ProductIcon"=')), "")
    check(shown and open(prefix.unix(shown.replace("\\\\", "\\")), "rb").read() ==
          open(icon, "rb").read(), f"the product's icon {shown!r} is not the program's")
    return values


def check_starts_and_ends(prefix, probe):
    program = subprocess.Popen([WINE, INSTALLED + r"\veskaro.exe"], env=prefix.env,
                               stdin=subprocess.DEVNULL, stdout=prefix.log,
                               stderr=subprocess.PIPE)
    try:
        def ready():
            w = next((w for w in prefix.probe_windows(probe) if w["title"] == TITLE), None)
            return w if w and w["active"] and w["focus"] else None

        window = wait_for("the installed program's window, active", ready)
        x, y = window["client"]
        subprocess.run(["xdotool", "mousemove", str(x + 100), str(y + 100), "key", "Escape"],
                       env=prefix.env, check=True)
        try:
            code = program.wait(TIMEOUT)
        except subprocess.TimeoutExpired:
            raise Failure("the installed program did not end on Esc")
        errors = program.stderr.read().decode(errors="replace")
        check(code == 0, f"the installed program ended with {code}: {errors}")
        check(errors == "", f"the installed program wrote to stderr: {errors}")
    finally:
        if program.poll() is None:
            program.kill()
            program.wait()
        program.stderr.close()


def check_removed(prefix, files_before, values_before, values_installed, product_codes,
                  upgrade_code):
    # Windows Installer's own cache folder, which Windows always has, may stay.
    left = sorted(prefix.files() - files_before - {os.path.join("windows", "Installer")})
    check(not left, f"left behind: {left}")
    values, keys = prefix.registry()
    # What the install added under Software, where programs keep theirs.
    added = {(k, v) for k, v in values_installed - values_before
             if re.match(r"HKEY_(LOCAL_MACHINE|CURRENT_USER)\\Software\\", k)}
    check(added, "the install added no registry values")
    left = sorted(added & values)
    check(not left, f"registry values left behind: {left}")
    ids = [c for code in product_codes for c in (code, packed(code))] + [packed(upgrade_code)]
    left = sorted(k for k in keys if any(i.upper() in k.upper() for i in ids))
    check(not left, f"registry keys left behind: {left}")


def msiexec(prefix, action, msi, what):
    """Runs Windows Installer quietly; a failure says its code and how its log ends."""
    log = os.path.join(prefix.state, f"msiexec{action.replace('/', '-')}.log")
    if os.path.exists(log):
        os.remove(log)
    code = prefix.wine("msiexec", action, msi, "/qn", "/l*v", windows_path(log))
    if code != 0:
        tail = ""
        if os.path.exists(log):
            raw = open(log, "rb").read()
            text = raw.decode("utf-16" if raw[:2] in (b"\xff\xfe", b"\xfe\xff") else "latin-1")
            tail = "\n".join(text.splitlines()[-20:])
        raise Failure(f"{what} failed with {code}; the installer's log ends:\n{tail}")


def product(msi):
    properties = {row["Property"]: row["Value"] for row in msi_table(msi, "Property")}
    return properties["ProductCode"], properties["UpgradeCode"]


def windows_path(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def main(msi, exe, icon, probe, state, cmake, config):
    product_code, upgrade_code = product(msi)
    check_refuses_32_bit(msi)
    prefix = Prefix(state)
    windows_msi = windows_path(msi)
    try:
        later = later_msi(cmake, config, exe, state)
        later_code, later_upgrade_code = product(later)
        check(later_code != product_code and later_upgrade_code == upgrade_code,
              f"{LATER} is {later_code}, {later_upgrade_code}; {VERSION} is {product_code}, "
              f"{upgrade_code}")
        prefix.start()
        files_before = prefix.files()
        values_before, _ = prefix.registry()
        msiexec(prefix, "/i", windows_msi, "msiexec /i")
        values_installed = check_installed(prefix, exe, icon, product_code)
        check_starts_and_ends(prefix, probe)
        msiexec(prefix, "/i", windows_msi, "the second msiexec /i")
        check_installed(prefix, exe, icon, product_code)
        msiexec(prefix, "/i", windows_path(later), f"installing {LATER} over {VERSION}")
        check_installed(prefix, exe, icon, later_code, LATER)
        msiexec(prefix, "/x", windows_path(later), "msiexec /x")
        check_removed(prefix, files_before, values_before, values_installed,
                      [product_code, later_code], upgrade_code)
    except Failure as failure:
        print(f"msi: {failure}", file=sys.stderr)
        return 1
    finally:
        prefix.close()
    print(f"msi: {os.path.basename(msi)} installs, starts, repairs and uninstalls cleanly")
    return 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:8]))
