# Debian packages by purpose, and the check that installs the missing ones.
# Sourced by the run and test scripts.

VESKARO_BUILD_PACKAGES="g++ cmake ninja-build pkgconf libx11-dev libxft-dev
  libfontconfig-dev libxtst-dev libxdamage-dev libgtest-dev libbenchmark-dev
  libatk1.0-dev libatk-bridge2.0-dev libatspi2.0-dev
  libwayland-dev wayland-protocols libxkbcommon-dev libcairo2-dev libxcursor-dev
  plasma-wayland-protocols libglib2.0-dev libumockdev-dev libgstreamer1.0-dev"
VESKARO_RUN_PACKAGES="fonts-wqy-microhei"
VESKARO_TEST_PACKAGES="xvfb openbox x11-utils x11-xserver-utils xsettingsd xdotool imagemagick
  g++-mingw-w64-x86-64-posix wine64 fonts-wine icoutils googletest
  clang-14 libclang-rt-14-dev valgrind
  lintian desktop-file-utils appstream dpkg-dev devscripts zip unzip python3
  wixl msitools dbus-daemon dbus-bin at-spi2-core
  sway wtype grim mutter umockdev pipewire pipewire-bin gstreamer1.0-pipewire
  gstreamer1.0-plugins-base
  xdg-desktop-portal xdg-desktop-portal-gtk gsettings-desktop-schemas libglib2.0-bin
  dmz-cursor-theme ccache"
# Without what they recommend: kwin's alone are some 600 more packages.
# Breeze's window frame is six packages this way.
VESKARO_LEAN_TEST_PACKAGES="kwin-wayland kwin-style-breeze"

# Installs the packages that are missing when run as root; otherwise names
# the one command that would and fails. With --no-recommends first, only
# what they depend on comes along.
veskaro_require() {
  local missing=() pkg options=()
  if [ "${1-}" = --no-recommends ]; then
    options+=(--no-install-recommends)
    shift
  fi
  for pkg in "$@"; do
    dpkg-query -W -f='${Status}\n' "$pkg" 2>/dev/null | grep -q '^install ok installed$' ||
      missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "missing packages; install them with: sudo apt-get install -y ${options[*]} ${missing[*]}" >&2
    return 1
  fi
  # Once a run: a second list installs from the same index.
  if [ -z "${VESKARO_APT_UPDATED:-}" ]; then
    apt-get update -qq
    VESKARO_APT_UPDATED=1
  fi
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${options[@]}" "${missing[@]}" >/dev/null
}
