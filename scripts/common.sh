# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by ./run and ./test: the Debian packages the project needs, kept in
# this one place, and the build steps both commands take.

# Build and run the window program; ccache keeps rebuilds short, xvfb-run
# lets the window run on a machine without a desktop.
PACKAGES_BUILD=(cmake make g++ ccache qt6-base-dev qt6-charts-dev qt6-svg-dev qt6-translations-l10n libqt6opengl6-dev libgl-dev libeigen3-dev libfast-float-dev fonts-dejavu-core xvfb xauth)
# Tests, benchmarks and packaging checks.
PACKAGES_TEST=(libgtest-dev libgmock-dev libbenchmark-dev libboost-math-dev gettext locales
               libx11-dev desktop-file-utils appstream dpkg-dev file ngspice clang-format git)
# The web page (./run web) and its browser tests: em++, Node.js with npm for the
# pinned packages, and the browser the tests drive headless.
PACKAGES_WEB=(emscripten nodejs chromium)
# The sanitizer build compiles with clang, whose libFuzzer drives the fuzz targets.
PACKAGES_SANITIZE=(clang libclang-rt-14-dev)

# Locales the tests switch to.
TEST_LOCALES=(ru_RU.UTF-8 de_DE.UTF-8)

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# Installs whichever of the given packages are not installed yet.
ensure_packages() {
    local missing=() package
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' \
            || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    as_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# The web toolchain; npm as Debian's package only where Node.js came without
# one (a Node.js from elsewhere brings its own, which Debian's would conflict with).
ensure_web_packages() {
    local wanted=("${PACKAGES_WEB[@]}")
    command -v npm >/dev/null || wanted+=(npm)
    ensure_packages "${wanted[@]}"
}

# Generates the given locales unless `locale -a` already lists them.
ensure_locales() {
    local wanted missing=() available
    available=$(locale -a 2>/dev/null | tr '[:upper:]' '[:lower:]' | sed 's/utf-8/utf8/')
    for wanted in "$@"; do
        local normal
        normal=$(echo "$wanted" | tr '[:upper:]' '[:lower:]' | sed 's/utf-8/utf8/')
        grep -qx "$normal" <<<"$available" || missing+=("$wanted")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    for wanted in "${missing[@]}"; do
        as_root sed -i "s/^# *\(${wanted} UTF-8\)/\1/" /etc/locale.gen
        grep -q "^${wanted} UTF-8" /etc/locale.gen || echo "${wanted} UTF-8" | as_root tee -a /etc/locale.gen >/dev/null
    done
    as_root locale-gen >/dev/null
}

# configure_and_build PRESET [CMAKE ARGS...]: a configuration of
# CMakePresets.json (release, app or sanitize), built in its own folder.
configure_and_build() {
    local preset=$1
    shift
    # A compiler cache keyed on paths relative to the source tree: a second
    # clone, or the next build after a pull, compiles only what changed.
    export CMAKE_C_COMPILER_LAUNCHER=ccache CMAKE_CXX_COMPILER_LAUNCHER=ccache
    export CCACHE_BASEDIR="$PWD"
    cmake --preset "$preset" "$@" >/dev/null
    cmake --build --preset "$preset" --parallel "$(nproc)"
}
