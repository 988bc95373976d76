# Installs the Debian packages Solbarra needs, when they are missing. Sourced by ./run and ./test.
solbarra_install_packages() {
    local missing=()
    local pkg
    for pkg in "$@"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "Missing packages: ${missing[*]} (run as root, or install them)" >&2
        return 1
    fi
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq || return 1
    apt-get install -y -qq --no-install-recommends "${missing[@]}" || return 1
}

SOLBARRA_BUILD_PACKAGES=(cmake make g++ pkg-config qt6-base-dev libpugixml-dev libgtest-dev fonts-dejavu-core libgl-dev)
SOLBARRA_RUN_PACKAGES=(qt6-qpa-plugins libqt6widgets6)
SOLBARRA_TEST_PACKAGES=(clang libclang-rt-14-dev xvfb xauth xdotool x11-utils openbox xfwm4 dbus-daemon iproute2 procps)
