#!/usr/bin/env bash
# End-to-end tests of the built program, driven as an operator would drive it.
#
#   bash tests/e2e/e2e.sh BUILD_DIR        (BUILD_DIR holds bin/solbarra)
#
# Solbarra runs under Xvfb inside a network namespace of its own ("app", 2.0.0.1/8),
# bridged to a second namespace ("node", 2.0.0.2/8) where the Art-Net daemon of the
# Debian package ola runs as a node, and later a small UDP listener stands in for a
# LanBox, and to a third ("node2", 2.0.0.3/8) where a second node joins that answers
# every poll with two replies (tests/support/artnetnode.c). The bridge has no other
# route, so the Art-Net broadcast 2.255.255.255 and every other send stay inside it.
# xdotool clicks at the layout's coordinates and types keys; the node's channels are read
# back from the daemon's own HTTP server; a pixel probe checks a screenshot against the
# layout.
#
# The first X server has no window manager. The last run starts a second one under the
# window manager openbox, whose top margin makes the available area smaller than the
# screen: what only a manager shows (frames around the windows, their places, who has
# the keyboard) is checked there and, where it also holds without one, on the first.
# A third X server runs xfwm4 under a 30-pixel panel: that manager maximises a window
# mapped as large as the available area and restores it to the size first asked for, so
# the frames are checked there too, through a zoom and a restore.
#
# Prints one line per scenario and a closing "e2e: N passed, N failed". Exits 1 on a
# failure, 0 with "SKIPPED: reason" when it cannot run here (not root, no network
# namespaces, no way to install the tools). Every process it starts is ended by its
# process id, and the namespaces are deleted, on any exit.
set -uo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=${1:-}
if [ -z "$build" ]; then
    echo "usage: $0 BUILD_DIR" >&2
    exit 2
fi
build=$(cd "$build" 2>/dev/null && pwd) || { echo "e2e: no build folder ${1}" >&2; exit 1; }
program="$build/bin/solbarra"
# Only the X server started below is ever looked at or clicked.
unset DISPLAY

skip() {
    echo "SKIPPED: $*"
    exit 0
}

# ---------------------------------------------------------------------------------------
# Preconditions

[ "$(id -u)" -eq 0 ] || skip "end-to-end tests need root (network namespaces, the node daemon as its own user)"
[ -x "$program" ] || { echo "e2e: $program is missing; build it first" >&2; exit 1; }

install_missing() {
    local missing=() pkg
    for pkg in "$@"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    command -v apt-get >/dev/null || return 1
    # Installing the node daemon must not start its system service: this test runs its
    # own instance, inside a namespace, with a private configuration.
    local policy=/usr/sbin/policy-rc.d made_policy=0
    if [ ! -e "$policy" ]; then
        printf '#!/bin/sh\nexit 101\n' >"$policy" && chmod 755 "$policy" && made_policy=1
    fi
    echo "e2e: installing ${missing[*]}"
    local rc=0
    DEBIAN_FRONTEND=noninteractive apt-get update -qq >/dev/null 2>&1 || true
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null 2>&1 || rc=1
    [ "$made_policy" -eq 1 ] && rm -f "$policy"
    return $rc
}

command -v dpkg-query >/dev/null || skip "not a Debian system: cannot check for the packages the test needs"
install_missing ola xvfb xdotool x11-utils openbox xfwm4 dbus-daemon iproute2 gcc libc6-dev libx11-dev util-linux \
    || skip "could not install the test's packages (ola, xvfb, xdotool, x11-utils, openbox, xfwm4, dbus-daemon, iproute2, gcc, libx11-dev)"
for tool in olad ola_patch ola_dev_info Xvfb xdotool xprop xwininfo openbox xfwm4 dbus-daemon ip cc setpriv; do
    command -v "$tool" >/dev/null || skip "$tool is not available"
done
id olad >/dev/null 2>&1 || skip "the ola package left no olad user to run the node daemon as"

# ---------------------------------------------------------------------------------------
# Work area and teardown

work=$(mktemp -d /tmp/solbarra-e2e.XXXXXX)
chmod 755 "$work"
artifacts="$build/e2e"
rm -rf "$artifacts"
mkdir -p "$artifacts"

ns_app="sbe2e-app-$$"
ns_node="sbe2e-node-$$"
ns_node2="sbe2e-nd2-$$"
ns_switch="sbe2e-sw-$$"
namespaces=()
pids=()

stop_pid() {
    local pid=$1 i
    kill -0 "$pid" 2>/dev/null || { wait "$pid" 2>/dev/null; return 0; }
    kill -TERM "$pid" 2>/dev/null
    for i in $(seq 30); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$pid" 2>/dev/null && kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    return 0
}

teardown() {
    local i
    # E2E_HOLD=SECONDS leaves everything running that long, to look at by hand.
    [ -n "${E2E_HOLD:-}" ] && echo "e2e: holding DISPLAY=${DISPLAY:-} for $E2E_HOLD s" && sleep "$E2E_HOLD"
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        stop_pid "${pids[$i]}"
    done
    for ((i = ${#namespaces[@]} - 1; i >= 0; i--)); do
        ip netns delete "${namespaces[$i]}" 2>/dev/null
    done
    # Keep the logs of a failed run beside the screenshot.
    if [ "${failed:-0}" -ne 0 ] || [ "${aborted:-0}" -ne 0 ]; then
        cp "$work"/*.log "$artifacts"/ 2>/dev/null
        echo "e2e: logs kept in $artifacts"
    fi
    rm -rf "$work"
}
trap teardown EXIT
trap 'exit 130' INT TERM

# ---------------------------------------------------------------------------------------
# Results

passed=0
failed=0
aborted=0

pass() {
    passed=$((passed + 1))
    echo "PASS $1"
}

# Passes NAME with what it showed, WHAT_PASSED, or fails it with every PROBLEM given.
verdict() {
    local name=$1 what_passed=$2
    shift 2
    if [ $# -eq 0 ]; then
        pass "$name: $what_passed"
    else
        fail "$name" "$(printf '%s; ' "$@")"
    fi
}

fail() {
    failed=$((failed + 1))
    echo "FAIL $1: $2"
    # What the screen showed at the failure, for the person reading the report.
    if [ -n "${DISPLAY:-}" ] && [ -x "$work/xprobe" ]; then
        "$work/xprobe" shot 0 0 1280 1024 "$artifacts/failed-$failed.png" 2>/dev/null \
            && echo "     screen at the failure: $artifacts/failed-$failed.png"
    fi
}

# xdotool with a bound: a window that never takes the focus must not hang the run.
xdo() { timeout 10 xdotool "$@"; }

# Runs a command every 100 ms until it succeeds or SECONDS pass.
wait_for() {
    local seconds=$1 deadline
    shift
    deadline=$(($(date +%s%N) + seconds * 1000000000))
    while :; do
        "$@" && return 0
        [ "$(date +%s%N)" -ge "$deadline" ] && return 1
        sleep 0.1
    done
}

# ---------------------------------------------------------------------------------------
# Helpers built from source

cc -O1 -o "$work/xprobe" "$here/xprobe.c" -lX11 2>"$work/cc.log" || skip "cannot compile the pixel probe: $(head -1 "$work/cc.log")"
cc -O1 -o "$work/udplisten" "$here/udplisten.c" 2>>"$work/cc.log" || skip "cannot compile the UDP listener"
cc -O1 -o "$work/artnetnode" "$here/../support/artnetnode.c" 2>>"$work/cc.log" || skip "cannot compile the second node"

# ---------------------------------------------------------------------------------------
# Network: three hosts in namespaces of their own, joined by a bridge in a fourth,
# nothing else

ip netns add "$ns_app" 2>"$work/netns.log" || skip "network namespaces are unavailable here: $(head -1 "$work/netns.log")"
namespaces+=("$ns_app")
for ns in "$ns_node" "$ns_node2" "$ns_switch"; do
    ip netns add "$ns" 2>>"$work/netns.log" || skip "cannot create a second network namespace"
    namespaces+=("$ns")
done
in_app() { ip netns exec "$ns_app" "$@"; }
in_node() { ip netns exec "$ns_node" "$@"; }
in_app true 2>>"$work/netns.log" || skip "cannot run a program in a network namespace: $(tail -1 "$work/netns.log")"
ip -n "$ns_switch" link add br0 type bridge 2>>"$work/netns.log" || skip "cannot create a bridge: $(tail -1 "$work/netns.log")"
ip -n "$ns_switch" link set br0 up
# Host N gets 2.0.0.N/8. With the broadcast address set: the node daemon sends its poll
# replies to the interface's broadcast address, which `ip addr add` otherwise leaves at
# 0.0.0.0.
host=1
for ns in "$ns_app" "$ns_node" "$ns_node2"; do
    if ! ip link add "sbh$host-$$" netns "$ns" type veth peer name "sbp$host-$$" netns "$ns_switch" 2>>"$work/netns.log"; then
        skip "cannot create a veth pair between namespaces: $(tail -1 "$work/netns.log")"
    fi
    ip -n "$ns_switch" link set "sbp$host-$$" master br0 up
    ip -n "$ns" link set lo up
    ip -n "$ns" addr add "2.0.0.$host/8" broadcast 2.255.255.255 dev "sbh$host-$$"
    ip -n "$ns" link set "sbh$host-$$" up
    host=$((host + 1))
done

# ---------------------------------------------------------------------------------------
# The Art-Net node: olad as its own user, every plugin but Art-Net off

ola_dir="$work/ola"
ola_http=9090
node_universes=(1 2 3 4)

launch_olad() {
    # Started straight from the script (not through a function's subshell), so $! is
    # the daemon itself: ip, setpriv and env each exec the next.
    ip netns exec "$ns_node" setpriv --reuid=olad --regid="$(id -g olad)" --clear-groups \
        env -i HOME="$ola_dir" PATH=/usr/bin:/bin \
        olad --config-dir "$ola_dir" --http-port "$ola_http" --no-register-with-dns-sd --log-level 3 \
        >>"$work/olad.log" 2>&1 &
    node_pid=$!
    pids+=("$node_pid")
}

start_node() {
    mkdir -p "$ola_dir"
    chown olad "$ola_dir"
    # A first run writes the default configuration of every plugin this version of the
    # daemon has; then all of them but Art-Net are turned off.
    launch_olad
    wait_for 10 test -s "$ola_dir/ola-artnet.conf" || return 1
    stop_pid "$node_pid"
    local conf
    for conf in "$ola_dir"/ola-*.conf; do
        case "$conf" in */ola-server.conf | */ola-universe.conf | */ola-port.conf) continue ;; esac
        sed -i 's/^enabled = .*/enabled = false/' "$conf"
    done
    cat >"$ola_dir/ola-artnet.conf" <<'EOF'
always_broadcast = false
enabled = true
ip = 2.0.0.2
long_name = Solbarra test node
net = 0
output_ports = 4
short_name = test node
subnet = 0
use_limited_broadcast = false
use_loopback = false
EOF
    chown -R olad "$ola_dir"
    launch_olad
}

# The HTTP answer of the node daemon for PATH, read inside the node's namespace with
# bash's own /dev/tcp, so no HTTP client needs to be installed.
node_http() {
    in_node bash -c 'exec 3<>/dev/tcp/127.0.0.1/'"$ola_http"' || exit 1
        printf "GET %s HTTP/1.0\r\nHost: localhost\r\n\r\n" "$1" >&3
        timeout 3 cat <&3' _ "$1" 2>/dev/null
}

# The 512 channel values of the node's universe U, space-separated (channel 1 first).
node_dmx() {
    node_http "/get_dmx?u=$1" | tr -d '\r\n ' | sed -n 's/.*"dmx":\[\([0-9,]*\)\].*/\1/p' | tr ',' ' '
}

# The channels of universe U once they have stopped changing (two reads 300 ms apart
# agree), for levels whose end value the test does not know in advance.
node_settled_dmx() {
    local before now tries=0
    before=$(node_dmx "$1")
    while [ $tries -lt 10 ]; do
        sleep 0.3
        now=$(node_dmx "$1")
        [ "$now" = "$before" ] && break
        before=$now
        tries=$((tries + 1))
    done
    echo "$before"
}

# True when channels FIRST.. of universe U hold exactly the given values.
node_channels_are() {
    local u=$1 first=$2 values i
    shift 2
    read -r -a values <<<"$(node_dmx "$u")"
    [ ${#values[@]} -ge 512 ] || return 1
    for ((i = 0; i < $#; i++)); do
        local want=${*:$((i + 1)):1}
        [ "${values[$((first - 1 + i))]}" = "$want" ] || return 1
    done
}

node_is_up() { node_http "/json/server_stats" | grep -q '"'; }

# Patches the Art-Net device's input ports (what a node receives from the network) to
# universes 1 to 4: a port left unpatched still shows in poll replies but drops data.
patch_node_ports() {
    local device port
    device=$(in_node ola_dev_info 2>/dev/null | sed -n 's/^Device \([0-9]*\): ArtNet.*/\1/p' | head -1)
    [ -n "$device" ] || return 1
    for port in 0 1 2 3; do
        in_node ola_patch --device "$device" --port "$port" --input --universe "${node_universes[$port]}" \
            >>"$work/olad.log" 2>&1 || return 1
    done
}

# ---------------------------------------------------------------------------------------
# The X server and the program

# Starts an X server of its own on a free display, named NAME in the work folder's
# files, and makes it the display of everything that follows.
screen_width=1280
screen_height=1024
start_x() {
    local name=${1:-xvfb}
    Xvfb -displayfd 7 -screen 0 "${screen_width}x${screen_height}x24" -nolisten tcp 7>"$work/$name.display" \
        >"$work/$name.log" 2>&1 &
    pids+=($!)
    wait_for 10 grep -q '[0-9]' "$work/$name.display" || return 1
    DISPLAY=":$(tr -dc '0-9' <"$work/$name.display")"
    export DISPLAY
}

# Places and sizes come from xwininfo: xdotool's getwindowgeometry adds a window
# manager's frame offset to a window's place a second time.

# Sets X and Y (the top-left corner on the screen), WIDTH and HEIGHT of WINDOW's own
# area, without the frame a window manager puts around it.
client_geometry() {
    local info
    info=$(xwininfo -id "$1" 2>/dev/null) || return 1
    X=$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info")
    Y=$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info")
    WIDTH=$(sed -n 's/^ *Width: *//p' <<<"$info")
    HEIGHT=$(sed -n 's/^ *Height: *//p' <<<"$info")
    [ -n "$X" ] && [ -n "$Y" ] && [ -n "$WIDTH" ] && [ -n "$HEIGHT" ]
}

# WINDOW's frame as "LEFT TOP WIDTH HEIGHT": its own area grown by _NET_FRAME_EXTENTS
# (left, right, top, bottom). Without a window manager there is none, and the frame is
# the window.
window_frame() {
    client_geometry "$1" || return 1
    local extents l=0 r=0 t=0 b=0
    extents=$(xprop -id "$1" -notype _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/^_NET_FRAME_EXTENTS = //p' | tr -d ' ')
    [ -n "$extents" ] && IFS=, read -r l r t b <<<"$extents"
    echo "$((X - l)) $((Y - t)) $((WIDTH + l + r)) $((HEIGHT + t + b))"
}

# The available area as "LEFT TOP WIDTH HEIGHT": the window manager's work area, or the
# whole screen without one.
available_area() {
    local area
    area=$(xprop -root -notype _NET_WORKAREA 2>/dev/null | sed -n 's/^_NET_WORKAREA = //p' | cut -d, -f1-4 | tr -d ' ')
    if [ -n "$area" ]; then
        tr ',' ' ' <<<"$area"
    else
        echo "0 0 $screen_width $screen_height"
    fi
}

# True when two frames ("L T W H") agree to within a pixel in every figure.
frames_agree() {
    local a b i d
    read -r -a a <<<"$1"
    read -r -a b <<<"$2"
    [ ${#a[@]} -eq 4 ] && [ ${#b[@]} -eq 4 ] || return 1
    for i in 0 1 2 3; do
        d=$((a[i] - b[i]))
        [ "${d#-}" -le 1 ] || return 1
    done
}
frame_is() { frames_agree "$(window_frame "$1")" "$2"; }

app_config="$work/config"
app_pid=
main_window=
# Whether "Log User Actions" is ticked in the program that runs.
log_on=0
ox=0
oy=0
content_height=635

start_app() {
    mkdir -p "$app_config" "$work/runtime" "$work/home"
    chmod 700 "$work/runtime"
    # A sanitizer build keeps the sanitizers' settings; nothing else of ours leaks in.
    local sanitizers=() name
    for name in ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS; do
        [ -n "${!name:-}" ] && sanitizers+=("$name=${!name}")
    done
    ip netns exec "$ns_app" env -i PATH=/usr/bin:/bin HOME="$work/home" DISPLAY="$DISPLAY" QT_QPA_PLATFORM=xcb \
        XDG_CONFIG_HOME="$app_config" XDG_RUNTIME_DIR="$work/runtime" LANG=C.UTF-8 "${sanitizers[@]}" \
        "$program" >>"$work/solbarra.log" 2>&1 &
    app_pid=$!
    pids+=("$app_pid")
    log_on=0
    find_main_window
}

# The main window: the program's visible window that is 1000 or 511 pixels wide (its
# dialogs carry the same name).
find_main_window() {
    local deadline=$(($(date +%s) + 15)) w
    main_window=
    while [ -z "$main_window" ] && [ "$(date +%s)" -lt "$deadline" ]; do
        for w in $(xdo search --onlyvisible --pid "$app_pid" 2>/dev/null); do
            client_geometry "$w" || continue
            if [ "$WIDTH" -eq 1000 ] || [ "$WIDTH" -eq 511 ]; then
                main_window=$w
                break
            fi
        done
        [ -n "$main_window" ] || sleep 0.2
    done
    [ -n "$main_window" ] || return 1
    window_origin
    focus_window "$main_window"
    return 0
}

# Gives WINDOW the keyboard. Through the window manager when there is one: it may
# refuse a focus it did not give itself.
focus_window() {
    if [ -n "${window_manager:-}" ]; then
        xdo windowactivate --sync "$1" 2>/dev/null
    else
        xdo windowfocus --sync "$1" 2>/dev/null
    fi
}

# Screen position of the content area's top-left corner: the menu bar sits above it,
# inside the window, so the offset is the outer height less the content's 635.
window_origin() {
    client_geometry "$main_window" || return 1
    ox=$X
    oy=$((Y + HEIGHT - content_height))
    window_width=$WIDTH
    window_height=$HEIGHT
}

# Clicks at content coordinates of the main window.
click_at() {
    local button=${3:-1} x=$((ox + $1)) y=$((oy + $2))
    # A synchronous move to where the pointer already is would wait for a motion that
    # never comes.
    if [ "$(xdo getmouselocation 2>/dev/null | cut -d' ' -f1-2)" = "x:$x y:$y" ]; then
        xdo click "$button"
    else
        xdo mousemove --sync "$x" "$y" click "$button"
    fi
    sleep 0.15
}

keys() {
    focus_window "$main_window"
    xdo key --delay 40 "$@"
    sleep 0.1
}

pixel_at() { "$work/xprobe" pixel $((ox + $1)) $((oy + $2)); }

# A visible window other than the main window (a dialog), waited for up to 5 seconds.
find_dialog() {
    local deadline=$(($(date +%s) + 5)) w
    dialog=
    while [ -z "$dialog" ] && [ "$(date +%s)" -lt "$deadline" ]; do
        for w in $(xdo search --onlyvisible --pid "$app_pid" 2>/dev/null); do
            [ "$w" = "$main_window" ] || [ "$w" = "${about_window:-}" ] && continue
            client_geometry "$w" || continue
            # Skip tooltips and menus: dialogs are larger than a line of text.
            if [ "$WIDTH" -ge 200 ] && [ "$HEIGHT" -ge 60 ]; then
                dialog=$w
                dialog_x=$X
                dialog_y=$Y
                dialog_w=$WIDTH
                dialog_h=$HEIGHT
                break
            fi
        done
        [ -n "$dialog" ] || sleep 0.2
    done
    [ -n "$dialog" ]
}

dialog_gone() { ! xdo search --onlyvisible --pid "$app_pid" 2>/dev/null | grep -qx "$dialog"; }

answer_dialog_with_key() {
    find_dialog || return 1
    focus_window "$dialog"
    xdo key "$1"
    wait_for 3 dialog_gone
}

settings_file() { find "$app_config" -name '*.xml' -type f 2>/dev/null | head -1; }

setting_value() {
    local file
    file=$(settings_file)
    [ -n "$file" ] || return 1
    tr -d '\n' <"$file" | sed -n 's/.*<value key="'"$1"'">\([^<]*\)<\/value>.*/\1/p'
}

abort() {
    aborted=1
    fail "$1" "$2"
    echo "e2e: the scenarios after this one depend on it and were not run"
    echo "e2e: $passed passed, $failed failed"
    exit 1
}

# ---------------------------------------------------------------------------------------
# Layout coordinates (content area, pixels)

# Side-panel tabs, as the Fusion style lays out "About Stage Log Manual Connect Preferences".
help_menu=(221 -12)
tab_log=(680 34)
tab_connect=(815 34)
artnet_list=(572 274 368 147)
list_header=22
list_row_height=16
artnet_connect=(890 443)
artnet_highlight=(838 431)
lanbox_highlight=(838 553)
start_address_popup=(704 443)
lanbox_connect=(890 565)
lanbox_address=(852 530)
log_checkbox=(562 98)
red_up=(140 125)
red_free=(140 147)
# Locks of dimmer i stand at (x + 3, 160), 19 x 19; x = 4 + 24 (i - 1) for the red bank.
red_locks=(16 40 64 88)
lock_y=169
# Red shaft contactor: on switch at (205, 217), off switch at (205, 241), 25 x 25.
red_shaft_on=(217 229)
red_shaft_off=(217 253)
dimmer1_on=(16 16)

# ---------------------------------------------------------------------------------------
# Scenarios

echo "e2e: starting the node, the X server and Solbarra"
start_node || abort "node daemon" "olad wrote no configuration on its first run (see olad.log)"
wait_for 15 node_is_up || abort "node daemon" "olad did not answer on its HTTP port (see olad.log)"
wait_for 10 patch_node_ports || abort "node daemon" "could not patch the Art-Net node's ports"
start_x || abort "X server" "Xvfb did not start"
start_app || abort "start" "no main window appeared"
pass "start: main window ${window_width}x${window_height}, content at ($ox, $oy)"

# Board screenshot against the layout, before anything on it changes.
scenario_layout() {
    "$work/xprobe" shot "$ox" "$((oy - (window_height - content_height)))" "$window_width" "$window_height" \
        "$artifacts/board.png" || { fail "layout" "no screenshot"; return; }
    # x y expected-colour what
    local checks=(
        "204 216 FF6464 red shaft patch"
        "204 338 6464FF blue shaft patch"
        "280 216 FFFFFF white shaft patch"
        "280 277 000000 aux 1 shaft patch"
        "150 403 707070 divider line 1"
        "195 300 707070 divider line 3"
        "100 605 707070 divider line 5 (bottom of the board)"
        "511 300 707070 divider line 6 (board and side panel)"
        "5 183 FF6464 tab of dimmer 1"
        "5 385 64FF64 tab of dimmer 5"
        "483 385 000000 tab of dimmer 20"
    )
    local check x y want what got bad=()
    for check in "${checks[@]}"; do
        read -r x y want what <<<"$check"
        got=$(pixel_at "$x" "$y")
        [ "$got" = "$want" ] || bad+=("$what at ($x,$y) is $got, not $want")
    done
    if [ "$window_width" -ne 1000 ] || [ $((window_height - content_height)) -lt 0 ]; then
        bad+=("window is ${window_width}x${window_height}, not 1000 wide with a 635-high content area")
    fi
    verdict "layout" "screenshot $artifacts/board.png matches ${#checks[@]} fixed pixels" "${bad[@]}"
}
scenario_layout

# A visible window of the program other than the main window (a tooltip, a menu).
other_window_shown() { [ "$(xdo search --onlyvisible --pid "$app_pid" 2>/dev/null | grep -vxc "$main_window")" -gt 0 ]; }

# Help > Hide ToolTips, the second item of the Help menu.
tooltips_off() {
    click_at "${help_menu[@]}"
    keys Down Down Return
    sleep 0.3
}

# Tooltips could catch a click under Xvfb: turn them off from the Help menu, and see
# that hovering a wheel shows its tooltip before and nothing after.
scenario_tooltips_off() {
    local red_wheel=(148 47)
    xdo mousemove --sync $((ox + red_wheel[0])) $((oy + red_wheel[1]))
    wait_for 3 other_window_shown || { fail "tooltips" "hovering the red wheel showed no tooltip"; return 1; }
    xdo mousemove --sync 1200 1000
    tooltips_off
    xdo mousemove --sync $((ox + red_wheel[0])) $((oy + red_wheel[1]))
    sleep 1
    if other_window_shown; then
        fail "tooltips" "a tooltip still shows after Help > Hide ToolTips"
        return 1
    fi
    xdo mousemove --sync 1200 1000
    pass "tooltips: the red wheel's tooltip shows on hover, and no more after Help > Hide ToolTips"
}
scenario_tooltips_off

# True when row R (0-based) of the destinations list shows text.
list_row_filled() {
    local y=$((artnet_list[1] + list_header + list_row_height * $1 + 3))
    [ "$("$work/xprobe" count $((ox + artnet_list[0] + 4)) $((oy + y)) 300 $((list_row_height - 6)) FFFFFF)" -gt 20 ]
}

# The connect highlight: a 4-pixel frame in RGB(111, 195, 19) around the button while
# that output is active; (x, y) is its top-left corner.
highlight_shown() { [ "$(pixel_at $(($1 + 1)) $(($2 + 1)))" = 6FC313 ]; }

node_has_frame() { [ "$(node_dmx "$1" | wc -w)" -ge 512 ]; }
node_has_no_frame() { [ "$(node_dmx "$1" | wc -w)" -eq 0 ]; }

scenario_artnet_connect() {
    click_at "${tab_connect[@]}"
    click_at "${artnet_connect[@]}"
    if ! answer_dialog_with_key Return; then
        fail "artnet connect" "no \"Check your network settings\" dialog, or it did not take Return as Connect"
        return 1
    fi
    if ! wait_for 2 highlight_shown "${artnet_highlight[@]}"; then
        fail "artnet connect" "the green frame around the Art-Net connect button is not shown"
        return 1
    fi
    # The node answers the first poll with one reply for its four ports.
    if ! wait_for 8 list_row_filled 3; then
        fail "artnet connect" "the node's four ports did not appear in the destinations list"
        return 1
    fi
    # The Art-Net group as it showed the node, for the person reading the results.
    "$work/xprobe" shot $((ox + 552)) $((oy + 238)) 408 235 "$artifacts/artnet-group.png"
    # Row 1 is the node's output 1, patched to universe 2.
    click_at 640 $((artnet_list[1] + list_header + list_row_height + list_row_height / 2))
    if ! wait_for 5 node_has_frame 2; then
        fail "artnet connect" "the node's universe 2 received no frame after its row was chosen"
        return 1
    fi
    if ! node_has_no_frame 1; then
        fail "artnet connect" "universe 1 (the row not chosen) received data"
        return 1
    fi
    pass "artnet connect: 4 destinations listed; the chosen port (universe 2) receives frames, the others none"
}

level=0
scenario_lock_and_turn() {
    local x
    for x in "${red_locks[@]}"; do
        click_at "$x" "$lock_y"
    done
    # q turns the red wheel clockwise, raising the locked levers; a turns it back.
    keys q q q q q q q q q q
    local values
    read -r -a values <<<"$(node_settled_dmx 2)"
    level=${values[0]:-0}
    if [ "$level" -le 0 ] || ! node_channels_are 2 1 "$level" "$level" "$level" "$level" 0 0 0 0; then
        fail "lock and turn" "after 10 x q channels 1-8 are ${values[*]:0:8}; want four equal raised levels, then zeros"
        return 1
    fi
    local raised=$level
    keys a a a a
    read -r -a values <<<"$(node_settled_dmx 2)"
    level=${values[0]:-0}
    if [ "$level" -ge "$raised" ] || [ "$level" -le 0 ] || ! node_channels_are 2 1 "$level" "$level" "$level" "$level" 0; then
        fail "lock and turn" "after 4 x a channels 1-5 are ${values[*]:0:5}; want four equal levels below $raised"
        return 1
    fi
    pass "lock and turn: red bank locked; 10 x q raised channels 1-4 to $raised, 4 x a lowered them to $level"
}

scenario_shaft_contactor() {
    click_at "${red_shaft_off[@]}"
    if ! wait_for 3 node_channels_are 2 1 0 0 0 0; then
        fail "shaft contactor" "red shaft off: channels 1-4 are $(node_dmx 2 | cut -d' ' -f1-4), not 0"
        return 1
    fi
    click_at "${red_shaft_on[@]}"
    if ! wait_for 3 node_channels_are 2 1 "$level" "$level" "$level" "$level"; then
        fail "shaft contactor" "red shaft on again: channels 1-4 are $(node_dmx 2 | cut -d' ' -f1-4), not $level"
        return 1
    fi
    pass "shaft contactor: red shaft off blacks out channels 1-4, on brings back $level"
}

scenario_start_address() {
    # Open the popup, type the row's text to find it, take it.
    click_at "${start_address_popup[@]}"
    sleep 0.3
    xdo type --delay 60 "11"
    xdo key Return
    sleep 0.2
    if ! wait_for 3 node_channels_are 2 1 0 0 0 0 0 0 0 0 0 0 "$level" "$level" "$level" "$level" 0; then
        fail "start address" "start address 11: channels 1-15 are $(node_dmx 2 | cut -d' ' -f1-15)"
        return 1
    fi
    pass "start address: 11 moves dimmers 1-4 to channels 11-14 and leaves 1-4 at 0"
}

# Right-clicks the board's empty floor below the master wheel and picks item K
# (0-based) of the contextual menu, which opens at the pointer with 23-pixel rows.
context_command() {
    local x=255 y=580
    click_at "$x" "$y" 3
    sleep 0.3
    xdo mousemove --sync $((ox + x + 100)) $((oy + y + 12 + 23 * $1)) click 1
    sleep 0.2
}

scenario_contextual_menu() {
    # Dimmers 1-24 are channels 11-34 now.
    local full=() dim=(0 "$level" "$level" "$level" "$level") i
    for i in $(seq 24); do full+=(255); done
    for i in $(seq 20); do dim+=(0); done
    dim+=(0)
    context_command 3 # Set All Dimmer Contactors to Full
    if ! wait_for 3 node_channels_are 2 11 "${full[@]}" 0; then
        fail "contextual menu" "after \"Set All Dimmer Contactors to Full\" channels 10-35 are $(node_dmx 2 | cut -d' ' -f10-35)"
        return 1
    fi
    context_command 4 # Set All Dimmer Contactors to Dim
    if ! wait_for 3 node_channels_are 2 10 "${dim[@]}"; then
        fail "contextual menu" "after \"Set All Dimmer Contactors to Dim\" channels 10-35 are $(node_dmx 2 | cut -d' ' -f10-35)"
        return 1
    fi
    pass "contextual menu: all contactors to full puts 255 on channels 11-34, back to dim restores the levers"
}

# The second node's log: one line per event (see tests/support/artnetnode.c).
node2_log="$work/node2.log"
node2_started=0
node2_pid=

# Channels 1-16 of the last frame the second node received for universe U.
node2_frame() {
    awk -v u="$1" '$2 == "dmx" && $3 == u { f = $0 } END { n = split(f, a, " "); s = ""; for (i = 4; i <= n; i++) s = s a[i] " "; print s }' "$node2_log"
}
node2_answers() { grep -c ' reply 2\.0\.0\.1$' "$node2_log"; }
node2_answered_since() { [ "$(node2_answers)" -gt "$1" ]; }
node2_channels_are() {
    local u=$1 first=$2 values i
    shift 2
    read -r -a values <<<"$(node2_frame "$u")"
    for ((i = 0; i < $#; i++)); do
        [ "${values[$((first - 1 + i))]:-}" = "${*:$((i + 1)):1}" ] || return 1
    done
}
rows_filled() {
    local r
    for r in "$@"; do list_row_filled "$r" || return 1; done
}

# A second node joins while the board drives the first: its two devices (bind indexes 1
# and 2, universes 5 and 6) answer each poll together.
start_second_node() {
    ip netns exec "$ns_node2" "$work/artnetnode" 2.0.0.3 2.255.255.255 150 >"$node2_log" 2>&1 </dev/null &
    node2_pid=$!
    pids+=("$node2_pid")
    node2_started=$(date +%s)
    if ! wait_for 8 rows_filled 4 5; then
        fail "second node" "its two ports did not join the destinations list as rows 5 and 6"
        return 1
    fi
}

scenario_several_nodes() {
    # Ten seconds and more of polling with both nodes answering.
    local wait_more=$((node2_started + 11 - $(date +%s)))
    [ "$wait_more" -gt 0 ] && sleep "$wait_more"
    "$work/xprobe" shot $((ox + 552)) $((oy + 238)) 408 235 "$artifacts/artnet-two-nodes.png"
    if ! rows_filled 0 1 2 3 4 5; then
        fail "several nodes" "after $(($(date +%s) - node2_started)) s of polling the list no longer shows both nodes' six ports"
        return 1
    fi
    # Levels still reach the first node: the red wheel raises the locked levers again.
    local before=$level values
    keys q q q
    read -r -a values <<<"$(node_settled_dmx 2)"
    level=${values[10]:-0}
    if [ "$level" -le "$before" ] || ! node_channels_are 2 11 "$level" "$level" "$level" "$level"; then
        fail "several nodes" "after 3 x q channels 11-14 are ${values[*]:10:4}; want four equal levels above $before"
        return 1
    fi
    # Row 6: the second node's device 2, universe 6, gets the current levels.
    click_at 640 $((artnet_list[1] + list_header + list_row_height * 5 + list_row_height / 2))
    if ! wait_for 3 node2_channels_are 6 11 "$level" "$level" "$level" "$level"; then
        fail "several nodes" "the second node's universe 6 did not receive channels 11-14 at $level (got: $(node2_frame 6))"
        return 1
    fi
    # Its polls are still answered.
    local answers
    answers=$(node2_answers)
    if [ "$answers" -eq 0 ] || ! wait_for 3 node2_answered_since "$answers"; then
        fail "several nodes" "the second node's polls are no longer answered ($answers answers in all)"
        return 1
    fi
    # Back to row 2 (the first node's universe 2) for the scenarios that follow.
    click_at 640 $((artnet_list[1] + list_header + list_row_height + list_row_height / 2))
    if ! wait_for 3 node_channels_are 2 11 "$level" "$level" "$level" "$level"; then
        fail "several nodes" "back on the first node, channels 11-14 are $(node_dmx 2 | cut -d' ' -f11-14), not $level"
        return 1
    fi
    pass "several nodes: after $(($(date +%s) - node2_started)) s both nodes' 6 ports are listed, levels reach the first node, the second node's port receives them when chosen, its polls are answered"
}

# ---------------------------------------------------------------------------------------
# The menus keep their keys. Once a menu is open, the arrows walk the menus and Return
# chooses; no key turns a wheel. Run on every X server of this test, with and without a
# window manager, with the board ready to show a wheel turn twice over: the log records
# user actions (a turn of the master wheel would add a "Corvane: rotated" line to the Log
# page's text), and the red levers are locked with the red clutch up (a turn would move
# them, and the node's channels with them).

# Ticks "Log User Actions" on the Log page, once per run of the program.
log_user_actions() {
    click_at "${tab_log[@]}"
    [ "$log_on" -eq 1 ] && return
    click_at "${log_checkbox[@]}"
    log_on=1
}

# Dark (text) pixels in the Log page's text area, 406 x 435 at (553, 120).
log_ink() { "$work/xprobe" dark $((ox + 553)) $((oy + 120)) 406 435; }

# The one visible menu of the program as "WINDOW X" (nothing while none or several show).
shown_menu() {
    local w found=()
    for w in $(xdo search --onlyvisible --pid "$app_pid" 2>/dev/null); do
        [ "$w" = "$main_window" ] && continue
        client_geometry "$w" && found+=("$w $X")
    done
    [ ${#found[@]} -eq 1 ] && echo "${found[0]}"
}
# True when a menu other than WINDOW shows.
other_menu_shown() {
    local now
    now=$(shown_menu)
    [ -n "$now" ] && [ "${now%% *}" != "$1" ]
}

# Clicks File and presses Right four times; prints what is wrong, or nothing when five
# different menus opened one after the other, each to the right of the one before. One
# Escape ends it: the menu closes and the menu bar keeps the keyboard.
menu_walk_problems() {
    local ids=() xs=() names=(File Edit View Windows Help) now i
    click_at 15 -12
    if ! wait_for 2 other_menu_shown none; then
        echo "clicking File opened no menu"
        return
    fi
    now=$(shown_menu)
    ids+=("${now%% *}")
    xs+=("${now#* }")
    for i in 1 2 3 4; do
        xdo key Right
        if ! wait_for 1 other_menu_shown "${ids[-1]}"; then
            echo "Right $i left the ${names[$((i - 1))]} menu open (menus seen at x = ${xs[*]})"
            break
        fi
        now=$(shown_menu)
        if [ "${now#* }" -le "${xs[-1]}" ]; then
            echo "Right $i opened a menu at x = ${now#* }, not to the right of ${xs[-1]}"
            break
        fi
        ids+=("${now%% *}")
        xs+=("${now#* }")
    done
    xdo key Escape
    sleep 0.2
}

# The menu-key scenario, on a board connected to the node's universe U whose red levers
# are locked at a level above 0: RUN names the X server in the results.
scenario_menu_keys() {
    local run=$1 u=$2 bad=() problem levels ink now
    log_user_actions
    # A clutch change is a logged line, so the log is dirty from here on: a Quit chosen
    # by mistake asks first, and the run can go on.
    click_at "${red_up[@]}"
    sleep 0.3
    levels=$(node_settled_dmx "$u")
    ink=$(log_ink)

    problem=$(menu_walk_problems)
    [ -n "$problem" ] && bad+=("File, Right x 4: $problem")
    # Once it has had the keyboard, the menu bar keeps it until a command is chosen or a
    # second Escape: the same walk again.
    problem=$(menu_walk_problems)
    [ -n "$problem" ] && bad+=("File, Right x 4 after the menu bar had the keyboard: $problem")

    # One key at a time, each Right given the time to open its menu, as a person types.
    local key shown
    click_at 15 -12
    wait_for 2 other_menu_shown none
    for key in Right Right Down Down Return; do
        shown=$(shown_menu)
        xdo key "$key"
        if [ "$key" = Right ]; then
            wait_for 1 other_menu_shown "${shown%% *}"
        else
            sleep 0.15
        fi
    done
    if ! wait_for 2 highlight_shown "${artnet_highlight[@]}"; then
        if find_dialog; then
            bad+=("File, Right, Right, Down, Down, Return chose File > Quit: the close dialog opened")
            focus_window "$dialog"
            xdo key Escape
            wait_for 3 dialog_gone
        else
            bad+=("File, Right, Right, Down, Down, Return did not show the Connect page")
        fi
        xdo key Escape
        sleep 0.2
        xdo key Escape
    fi

    # A turned wheel logs its turn 600 ms after its last step.
    sleep 1
    now=$(node_settled_dmx "$u")
    [ "$now" = "$levels" ] || bad+=("the node's universe $u changed: channels 1-16 $(cut -d' ' -f1-16 <<<"$levels") became $(cut -d' ' -f1-16 <<<"$now")")
    click_at "${tab_log[@]}"
    sleep 0.2
    now=$(log_ink)
    "$work/xprobe" shot $((ox + 553)) $((oy + 120)) 406 435 "$artifacts/menu-keys-log-$run.png"
    [ "$now" = "$ink" ] || bad+=("the log gained lines ($ink dark pixels became $now; $artifacts/menu-keys-log-$run.png)")
    # The clutch back to free, as the scenarios that follow expect it.
    click_at "${red_free[@]}"

    verdict "menu keys ($run)" "File then Right x 4 walked File, Edit, View, Windows, Help; Right, Right, Down, Down, Return chose View > Connect; no wheel turned, the log and the node's levels unchanged" "${bad[@]}"
}

# ---------------------------------------------------------------------------------------
# Keys held with Alt, Ctrl or Super belong to the menus, the shortcuts and the text
# fields, never to the board; Shift keeps its meaning. And while the menu bar holds the
# keyboard (after Alt, or after Escape closed a menu opened by a click), its current
# title shows it. Run on every X server of this test, on a board whose red levers are
# locked, with the log recording user actions.

# Pixels of the File title, in the menu bar above the content area, drawn in the
# highlight colour RGB(56, 117, 215).
file_title_marked() {
    local w=40 h=17
    echo $((w * h - $("$work/xprobe" count $((ox + 2)) $((oy - 19)) "$w" "$h" 3875D7)))
}
file_title_is_marked() { [ "$(file_title_marked)" -gt 20 ]; }
file_title_is_plain() { [ "$(file_title_marked)" -eq 0 ]; }

# The modifier-key scenario: RUN names the X server, U the node's universe, FIRST the
# channel of dimmer 1 there. Sets level to the red levers' level it leaves.
scenario_modifier_keys() {
    local run=$1 u=$2 first=$3 bad=() levels now ink key values
    log_user_actions
    # The red clutch up: a turn of the master wheel moves the red levers too.
    click_at "${red_up[@]}"
    sleep 0.3
    levels=$(node_settled_dmx "$u")
    ink=$(log_ink)
    for key in alt+q alt+a alt+f alt+Right ctrl+Right super+q alt+shift+q; do
        keys "$key"
        now=$(node_settled_dmx "$u")
        [ "$now" = "$levels" ] || bad+=("$key changed the node's channels 1-16 from $(cut -d' ' -f1-16 <<<"$levels") to $(cut -d' ' -f1-16 <<<"$now")")
        levels=$now
    done
    # A wheel logs its turn 600 ms after its last step: Alt+f would have turned the white wheel.
    sleep 1
    now=$(log_ink)
    "$work/xprobe" shot $((ox + 553)) $((oy + 120)) 406 435 "$artifacts/modifier-keys-log-$run.png"
    [ "$now" = "$ink" ] || bad+=("the log gained lines ($ink dark pixels became $now; $artifacts/modifier-keys-log-$run.png)")

    # The same keys without the modifiers do reach the board: the test can see a turn.
    keys q
    now=$(node_settled_dmx "$u")
    [ "$now" != "$levels" ] || bad+=("a plain q left the node's channels as they were")
    keys Right
    levels=$(node_settled_dmx "$u")
    [ "$levels" != "$now" ] || bad+=("a plain Right left the node's channels as they were")
    # The red levers' new level, for the scenarios that follow.
    read -r -a values <<<"$levels"
    level=${values[$((first - 1))]:-0}
    click_at "${red_free[@]}"

    # The menu bar shows when it holds the keys: after Escape closed a menu opened by a
    # click, and after Alt pressed and let go; a second Escape gives the keys back.
    click_at 15 -12
    wait_for 2 other_menu_shown none
    xdo key Escape
    wait_for 2 file_title_is_marked || bad+=("after a click on File and Escape the File title is not marked ($(file_title_marked) highlight pixels)")
    "$work/xprobe" shot "$ox" $((oy - 21)) 300 21 "$artifacts/menu-bar-after-escape-$run.png"
    xdo key Escape
    wait_for 2 file_title_is_plain || bad+=("after the second Escape the File title is still marked")
    focus_window "$main_window"
    xdo keydown alt
    sleep 0.1
    xdo keyup alt
    wait_for 2 file_title_is_marked || bad+=("after Alt the File title is not marked ($(file_title_marked) highlight pixels)")
    xdo key Escape
    wait_for 2 file_title_is_plain || bad+=("after Alt and Escape the File title is still marked")
    now=$(node_settled_dmx "$u")
    [ "$now" = "$levels" ] || bad+=("working the menu bar changed the node's channels")

    verdict "modifier keys ($run)" "Alt+q, Alt+a, Alt+f, Alt+Right, Ctrl+Right, Super+q and Alt+Shift+q left the levels and the log as they were, plain q and Right raised the red levers to $level; the menu bar marked its title after Escape and after Alt" "${bad[@]}"
}

app_exited() { ! kill -0 "$app_pid" 2>/dev/null; }

scenario_quit() {
    log_user_actions
    # A clutch change is logged once the log is on.
    click_at "${red_up[@]}"
    keys ctrl+q
    if ! find_dialog; then
        fail "quit" "Quit with a logged line showed no close dialog"
        return 1
    fi
    focus_window "$dialog"
    xdo key Escape
    sleep 0.5
    if app_exited || ! wait_for 3 dialog_gone; then
        fail "quit" "Cancel in the close dialog did not keep the program running"
        return 1
    fi
    if ! node_channels_are 2 11 "$level" "$level" "$level" "$level"; then
        fail "quit" "Cancel in the close dialog changed the output: channels 11-14 are $(node_dmx 2 | cut -d' ' -f11-14)"
        return 1
    fi
    keys ctrl+q
    if ! find_dialog; then
        fail "quit" "the second Quit showed no close dialog"
        return 1
    fi
    # "Don't Save" stands at (159, 56), 80 x 20, in the dialog's content area, which
    # starts at the window's top-left corner (the dialog has no menu bar).
    xdo mousemove --sync $((dialog_x + 199)) $((dialog_y + 66)) click 1
    if ! wait_for 10 app_exited; then
        fail "quit" "the program did not end after \"Don't Save\" (dialog ${dialog_w}x${dialog_h} at $dialog_x,$dialog_y)"
        return 1
    fi
    wait "$app_pid"
    local status=$?
    if [ "$status" -ne 0 ]; then
        fail "quit" "the program exited with status $status"
        return 1
    fi
    if ! wait_for 3 node_channels_are 2 11 0 0 0 0; then
        fail "quit" "no blackout frame at the node: channels 11-14 are $(node_dmx 2 | cut -d' ' -f11-14)"
        return 1
    fi
    local file
    file=$(settings_file)
    if [ -z "$file" ]; then
        fail "quit" "no settings file written in $app_config"
        return 1
    fi
    cp "$file" "$artifacts/settings-after-artnet.xml"
    local start universe left
    start=$(setting_value artnet.startaddress)
    universe=$(setting_value artnet.universe)
    left=$(setting_value window.main.left)
    if [ "$start" != 10 ] || [ "$universe" != 2 ] || [ -z "$left" ]; then
        fail "quit" "settings file holds artnet.startaddress '$start' (want 10), artnet.universe '$universe' (want 2), window.main.left '$left'"
        return 1
    fi
    pass "quit: close dialog Cancel keeps running, Don't Save quits; blackout at the node; settings written ($(basename "$file"))"
}

if scenario_artnet_connect; then
    start_second_node
    scenario_lock_and_turn && scenario_shaft_contactor
    scenario_start_address && scenario_contextual_menu
    [ "$node2_started" -gt 0 ] && scenario_several_nodes
    scenario_menu_keys "no window manager" 2
    scenario_modifier_keys "no window manager" 2 11
    scenario_quit
fi

# The LanBox stand-in writes one line per datagram: "SENDER PORT HEX". A channel write
# is 12 bytes: the channel in bytes 8-9 (big-endian), the value in byte 10.
lanbox_log="$work/lanbox.log"

# Value (two hex digits) of the last write to channel $1 sent from the program's
# namespace at the LanBox port.
lanbox_last_value() {
    awk -v ch="$(printf '%04X' "$1")" '$1 == "2.0.0.1" && $2 == "4777" && length($3) == 24 && substr($3, 17, 4) == ch {
        v = substr($3, 21, 2) } END { print v }' "$lanbox_log"
}
lanbox_value_is() { [ "$(lanbox_last_value "$1")" = "$2" ]; }
lanbox_listening() { grep -q '^listening' "$lanbox_log"; }

scenario_lanbox() {
    # The first run should have ended by now; if it failed half-way, end it here.
    stop_pid "$app_pid"
    ip netns exec "$ns_node" "$work/udplisten" 2.0.0.2 4777 90 >"$lanbox_log" 2>&1 </dev/null &
    pids+=($!)
    wait_for 3 lanbox_listening || { fail "lanbox" "the UDP listener did not start"; return 1; }
    start_app || { fail "lanbox" "no main window on the second start"; return 1; }
    tooltips_off
    click_at "${tab_connect[@]}"
    # Replace the address in the field with the listener's.
    click_at "${lanbox_address[@]}"
    xdo key ctrl+a
    xdo type --delay 40 "2.0.0.2"
    click_at "${lanbox_connect[@]}"
    if ! answer_dialog_with_key Return; then
        fail "lanbox" "no \"Check your network settings\" dialog, or it did not take Return as Connect"
        return 1
    fi
    if ! wait_for 2 highlight_shown "${lanbox_highlight[@]}"; then
        fail "lanbox" "the green frame around the LanBox connect button is not shown"
        return 1
    fi
    # Dimmer 1's contactor to full: channel 1 at 255.
    click_at "${dimmer1_on[@]}"
    if ! wait_for 3 lanbox_value_is 1 FF; then
        fail "lanbox" "no write of 255 to channel 1 from 2.0.0.1:4777 (last: '$(lanbox_last_value 1)'; $(wc -l <"$lanbox_log") lines)"
        return 1
    fi
    # No log lines in this run: Quit closes without asking, and blacks out the LanBox.
    keys ctrl+q
    if ! wait_for 10 app_exited; then
        fail "lanbox" "Quit did not end the program"
        return 1
    fi
    wait "$app_pid"
    local status=$?
    if [ "$status" -ne 0 ]; then
        fail "lanbox" "the program exited with status $status"
        return 1
    fi
    if ! wait_for 3 lanbox_value_is 1 00; then
        fail "lanbox" "no blackout write to channel 1 at quit (last value '$(lanbox_last_value 1)')"
        return 1
    fi
    local address
    address=$(setting_value lanbox.ip.address)
    cp "$(settings_file)" "$artifacts/settings-after-lanbox.xml" 2>/dev/null
    if [ "$address" != 2.0.0.2 ]; then
        fail "lanbox" "settings file holds lanbox.ip.address '$address', not 2.0.0.2"
        return 1
    fi
    pass "lanbox: connected to 2.0.0.2:4777; dimmer 1 full sent 255 to channel 1; blackout at quit; address kept in the settings"
}
scenario_lanbox

# ---------------------------------------------------------------------------------------
# Window-system checks, on a run of their own: what only the X server shows. The size
# limits a window manager is given, the window titles, where a tooltip lands and how a
# menu draws its separator. Read with xprop and the pixel probe.

# "W H" of the minimum and of the maximum size in WINDOW's WM_NORMAL_HINTS ("" if unset).
hint_size() {
    xprop -id "$1" WM_NORMAL_HINTS 2>/dev/null | sed -n "s/.*program specified $2 size: \([0-9]*\) by \([0-9]*\).*/\1 \2/p"
}

window_is_wide() {
    window_origin
    [ "$window_width" -eq "$1" ]
}

# Both title properties of WINDOW, as "WM_NAME|_NET_WM_NAME".
window_titles() {
    local plain net
    plain=$(xprop -id "$1" -notype WM_NAME 2>/dev/null | sed -n 's/^WM_NAME = "\(.*\)"$/\1/p')
    net=$(xprop -id "$1" -notype _NET_WM_NAME 2>/dev/null | sed -n 's/^_NET_WM_NAME = "\(.*\)"$/\1/p')
    echo "$plain|$net"
}

# Problems with WINDOW's size limits, unless both equal its WIDTH x HEIGHT.
fixed_size_problems() {
    local min max
    min=$(hint_size "$1" minimum)
    max=$(hint_size "$1" maximum)
    [ "$min" = "$2 $3" ] && [ "$max" = "$2 $3" ] && return
    echo "$4 (${2}x$3): minimum '${min:-none}', maximum '${max:-none}'"
}

# The visible window of the program other than the main window, of any size (a menu,
# a tooltip), waited for up to 3 seconds; sets popup and popup_x/y/w/h.
find_popup() {
    local deadline=$(($(date +%s) + 3)) w
    popup=
    while [ -z "$popup" ] && [ "$(date +%s)" -lt "$deadline" ]; do
        for w in $(xdo search --onlyvisible --pid "$app_pid" 2>/dev/null); do
            [ "$w" = "$main_window" ] && continue
            client_geometry "$w" || continue
            popup=$w popup_x=$X popup_y=$Y popup_w=$WIDTH popup_h=$HEIGHT
            break
        done
        [ -n "$popup" ] || sleep 0.1
    done
    [ -n "$popup" ]
}

# ---------------------------------------------------------------------------------------
# Frames. The main, log, about and manual windows store their places as frames: the
# outer rectangle, a window manager's border and title bar included. A manager frames a
# window only once it is shown, and the frame is larger than the window; without a
# manager the frame is the window. So only the runs on an X server see whether a window
# comes back with the frame it stored, and these checks run three times: on the bare X
# server (the window-system run), under openbox with a top margin (the window-manager
# run) and under xfwm4 below a panel.
# The unit tests run on Qt's offscreen platform, where the frame is the window.

frames_log="$artifacts/frames.txt"

# True when WINDOW's frame stands 20 pixels inside the top right corner of the available
# area: its top 20 below the area's, its right edge 20 left of the area's.
at_default_corner() {
    local f a
    read -r -a f <<<"$(window_frame "$1")"
    read -r -a a <<<"$(available_area)"
    [ ${#f[@]} -eq 4 ] && [ "${f[1]}" -eq $((a[1] + 20)) ] && [ $((f[0] + f[2])) -eq $((a[0] + a[2] - 20)) ]
}

# True when WINDOW has FRAME and still has it a moment later: the program may place a
# window again once the manager has framed it, and it must end where it should.
frame_stays() { frame_is "$1" "$2" && sleep 0.3 && frame_is "$1" "$2"; }

# Opens the log, about or manual window TITLE through the "Open in new window" button at
# (BUTTON_X, BUTTON_Y) of the side-panel page whose tab is at TAB_X, four times, closing
# it with Ctrl+W in between; RUN names the X server. Prints what is wrong: a title other
# than TITLE, a first frame not at the default place, a later frame not the first.
secondary_window_problems() {
    local tab_x=$1 button_x=$2 button_y=$3 want=$4 run=$5 got first frame i
    for i in 1 2 3 4; do
        click_at "$tab_x" 34
        click_at "$button_x" "$button_y"
        if ! find_dialog; then
            echo "\"$want\" window did not open (opening $i)"
            return
        fi
        if [ "$i" -eq 1 ]; then
            got=$(window_titles "$dialog")
            [ "$got" = "$want|$want" ] || echo "\"$want\" window titled '${got%%|*}' (WM_NAME) and '${got#*|}' (_NET_WM_NAME)"
            if ! { wait_for 3 at_default_corner "$dialog" && sleep 0.3 && at_default_corner "$dialog"; }; then
                echo "\"$want\" window's first frame $(window_frame "$dialog") is not 20 pixels inside the top right corner of the available area $(available_area)"
            fi
            first=$(window_frame "$dialog")
        elif ! wait_for 3 frame_stays "$dialog" "$first"; then
            echo "\"$want\" window reopened ($i) with the frame $(window_frame "$dialog"), not $first"
        fi
        frame=$(window_frame "$dialog")
        echo "$run: $want, opening $i: frame $frame (window $(client_geometry "$dialog" && echo "$X $Y $WIDTH $HEIGHT"))" >>"$frames_log"
        focus_window "$dialog"
        xdo key ctrl+w
        if ! wait_for 3 dialog_gone; then
            echo "\"$want\" window did not close on Ctrl+W"
            return
        fi
    done
}

# The frames at the quit, to find again after the restart.
main_frame=
about_frame=
about_window=

# Moves the main window, opens the about window and moves and sizes it, so that both
# have frames of their own at the quit that follows. What is wrong goes to the caller's
# frame_problems.
prepare_restart() {
    local run=$1 default_main
    default_main=$(window_frame "$main_window")
    xdo windowmove "$main_window" 70 110
    sleep 0.5
    window_origin
    click_at 560 34
    click_at 878 586
    if ! find_dialog; then
        frame_problems+=("the about window did not open before the quit")
        return
    fi
    about_window=$dialog
    # A manager that holds the window maximised (xfwm4 does when its stored frame fills
    # the available area) would neither size nor move it.
    "$work/xprobe" zoom "$about_window" off
    sleep 0.3
    xdo windowsize "$about_window" 420 300
    xdo windowmove "$about_window" 300 180
    sleep 0.5
    main_frame=$(window_frame "$main_window")
    about_frame=$(window_frame "$about_window")
    echo "$run: at the quit: main window frame $main_frame, about window frame $about_frame" >>"$frames_log"
    frames_agree "$main_frame" "$default_main" && frame_problems+=("the main window did not move (frame $main_frame)")
    focus_window "$main_window"
}

# After a quit that stored main_frame and about_frame: the settings hold them, and the
# next start brings the main window and then the about window back with those frames.
# The program ends again; what is wrong goes to the caller's frame_problems.
check_restart() {
    local run=$1 f stored
    read -r -a f <<<"$main_frame"
    stored="$(setting_value window.main.left) $(setting_value window.main.top)"
    [ "$stored" = "${f[0]} ${f[1]}" ] || frame_problems+=("settings hold the main window at '$stored', its frame was at ${f[0]} ${f[1]}")
    stored="$(setting_value window.about.left) $(setting_value window.about.top) $(setting_value window.about.width) $(setting_value window.about.height)"
    [ "$stored" = "$about_frame" ] || frame_problems+=("settings hold the about window at '$stored', its frame was $about_frame")
    about_window=
    if ! start_app; then
        frame_problems+=("no main window after the restart")
        return
    fi
    wait_for 3 frame_stays "$main_window" "$main_frame" \
        || frame_problems+=("the main window came back with the frame $(window_frame "$main_window"), not $main_frame")
    window_origin
    click_at 560 34
    click_at 878 586
    if find_dialog; then
        wait_for 3 frame_stays "$dialog" "$about_frame" \
            || frame_problems+=("the about window came back with the frame $(window_frame "$dialog"), not $about_frame")
        echo "$run: after the restart: main window frame $(window_frame "$main_window"), about window frame $(window_frame "$dialog")" >>"$frames_log"
    else
        frame_problems+=("the about window did not open after the restart")
    fi
    # Nothing was logged in this run: Quit ends it without a question.
    keys ctrl+q
    wait_for 10 app_exited || frame_problems+=("the program did not end after the restart's Quit")
}

# True when WINDOW's frame covers the available area, as a maximised window's does.
frame_covers_area() {
    local f a
    read -r -a f <<<"$(window_frame "$1")"
    read -r -a a <<<"$(available_area)"
    [ ${#f[@]} -eq 4 ] && [ "${f[2]}" -ge "${a[2]}" ] && [ "${f[3]}" -ge "${a[3]}" ]
}

# True when WINDOW's frame is the same a moment later.
frame_settles() {
    local frame
    frame=$(window_frame "$1")
    sleep 0.3
    frame_is "$1" "$frame"
}

# True when WINDOW's frame is no larger than the available area grown by the border the
# manager gives WINDOW (_NET_FRAME_EXTENTS).
frame_fits_area() {
    local f a extents l=0 r=0 t=0 b=0
    read -r -a f <<<"$(window_frame "$1")"
    read -r -a a <<<"$(available_area)"
    extents=$(xprop -id "$1" -notype _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/^_NET_FRAME_EXTENTS = //p' | tr -d ' ')
    [ -n "$extents" ] && IFS=, read -r l r t b <<<"$extents"
    [ ${#f[@]} -eq 4 ] && [ "${f[2]}" -le $((a[2] + l + r)) ] && [ "${f[3]}" -le $((a[3] + t + b)) ]
}

# " (maximised)" when the manager holds WINDOW maximised.
zoom_state() { xprop -id "$1" -notype _NET_WM_STATE 2>/dev/null | grep -q _NET_WM_STATE_MAXIMIZED_VERT && echo " (maximised)"; }

# Opens the about window from its side-panel page; sets dialog.
open_about_window() {
    click_at 560 34
    click_at 878 586
    find_dialog
}

close_dialog_with_ctrl_w() {
    focus_window "$dialog"
    xdo key ctrl+w
    wait_for 3 dialog_gone
}

# The about window zoomed (maximised, as by its title-bar button), closed while zoomed,
# reopened and restored, then closed and reopened three times: it must keep one frame,
# no larger than the available area and the manager's border. A window that was once,
# before its border was known, as large as the frame it stored, comes back from a
# restore one border larger, and larger at every reopening.
scenario_zoom_cycle() {
    local run=$1 problems=() frame i
    if ! open_about_window; then
        fail "zoom cycle ($run)" "the about window did not open"
        return 1
    fi
    "$work/xprobe" zoom "$dialog" on
    wait_for 3 frame_covers_area "$dialog" \
        || problems+=("the zoomed about window's frame $(window_frame "$dialog") does not cover the available area $(available_area)")
    echo "$run: zoom cycle: zoomed $(window_frame "$dialog")$(zoom_state "$dialog")" >>"$frames_log"
    close_dialog_with_ctrl_w || problems+=("the zoomed about window did not close on Ctrl+W")
    if open_about_window; then
        wait_for 3 frame_settles "$dialog"
        echo "$run: zoom cycle: reopened $(window_frame "$dialog")$(zoom_state "$dialog")" >>"$frames_log"
        "$work/xprobe" zoom "$dialog" off
        sleep 0.5
        wait_for 3 frame_settles "$dialog"
        frame=$(window_frame "$dialog")
        echo "$run: zoom cycle: restored $frame$(zoom_state "$dialog")" >>"$frames_log"
        frame_fits_area "$dialog" \
            || problems+=("the restored about window's frame $frame is larger than the available area $(available_area) and its border")
        for i in 1 2 3; do
            close_dialog_with_ctrl_w || { problems+=("the about window did not close on Ctrl+W"); break; }
            open_about_window || { problems+=("the about window did not open again ($i)"); break; }
            wait_for 3 frame_stays "$dialog" "$frame" \
                || problems+=("reopening $i brought the about window back with the frame $(window_frame "$dialog"), not $frame")
            echo "$run: zoom cycle: reopening $i: $(window_frame "$dialog")" >>"$frames_log"
        done
        close_dialog_with_ctrl_w || problems+=("the about window did not close on Ctrl+W")
    else
        problems+=("the about window did not open again after the zoom")
    fi
    verdict "zoom cycle ($run)" "the about window zoomed, closed, reopened and restored keeps its frame over three reopenings, within the available area and the border (measured: $frames_log)" "${problems[@]}"
}

scenario_window_system() {
    stop_pid "$app_pid"
    start_app || { fail "window system" "no main window on the third start"; return 1; }
    local bad=() problem got

    # The main window at both widths, then back: one size each, content 635 high.
    problem=$(fixed_size_problems "$main_window" 1000 "$window_height" "main window")
    [ -n "$problem" ] && bad+=("$problem")
    # The triangle, clicked twice at one place: the pointer leaves in between, since a
    # synchronous move to where it already is waits for a motion that never comes.
    click_at 495 620
    wait_for 3 window_is_wide 511 || bad+=("the triangle left the window ${window_width} wide, not 511")
    problem=$(fixed_size_problems "$main_window" 511 "$window_height" "main window, panel hidden")
    [ -n "$problem" ] && bad+=("$problem")
    xdo mousemove --sync 1200 1000
    click_at 495 620
    wait_for 3 window_is_wide 1000 || bad+=("the triangle left the window ${window_width} wide, not 1000")
    got=$(window_titles "$main_window")
    [ "$got" = "Solbarra|Solbarra" ] || bad+=("main window titled '${got%%|*}' / '${got#*|}'")

    # The File menu: "Save Log", "Save Log As...", a separator, "Quit". The separator is
    # the one row drawn as a line across the menu's middle; nothing dark (text) beside it.
    click_at 15 -12
    if find_popup; then
        "$work/xprobe" shot "$popup_x" "$popup_y" "$popup_w" "$popup_h" "$artifacts/file-menu.png"
        local y line=
        for ((y = 2; y < popup_h - 2; y++)); do
            local colour
            colour=$("$work/xprobe" pixel $((popup_x + popup_w / 2)) $((popup_y + y)))
            [ "$colour" = FFFFFF ] && continue
            if [ "$("$work/xprobe" count $((popup_x + popup_w / 5)) $((popup_y + y)) $((popup_w * 3 / 5)) 1 "$colour")" -eq 0 ]; then
                line=$y
                break
            fi
        done
        if [ -z "$line" ]; then
            bad+=("no separator line in the File menu ($artifacts/file-menu.png)")
        else
            local inked
            inked=$("$work/xprobe" dark $((popup_x + 2)) $((popup_y + line - 2)) $((popup_w / 4)) 5)
            [ "$inked" -eq 0 ] || bad+=("$inked dark pixels beside the File menu's separator ($artifacts/file-menu.png)")
        fi
        xdo key Escape
        sleep 0.2
    else
        bad+=("the File menu did not open")
    fi

    # Hovering the red wheel: the tooltip's top-left corner 10 pixels right of and below
    # the pointer.
    local px=$((ox + 148)) py=$((oy + 47))
    xdo mousemove --sync "$px" "$py"
    if find_popup; then
        [ "$popup_x,$popup_y" = "$((px + 10)),$((py + 10))" ] \
            || bad+=("tooltip at $popup_x,$popup_y for the pointer at $px,$py, not $((px + 10)),$((py + 10))")
    else
        bad+=("hovering the red wheel showed no tooltip")
    fi
    xdo mousemove --sync 1200 1000
    sleep 0.3

    # The secondary windows' titles and frames: Log page, About page, Manual page.
    local frame_problems=()
    secondary_windows_checked "no window manager"

    # The close dialog: fixed at 354 x 90. Its title is empty: so is its WM_NAME, but Qt
    # never gives X11 an empty _NET_WM_NAME (the name window managers show) and puts
    # the application's name there instead. The about window stays open over the quit.
    log_user_actions
    click_at "${red_up[@]}"
    prepare_restart "no window manager"
    keys ctrl+q
    if find_dialog; then
        problem=$(fixed_size_problems "$dialog" 354 90 "close dialog")
        [ -n "$problem" ] && bad+=("$problem")
        [ "$dialog_w x $dialog_h" = "354 x 90" ] || bad+=("close dialog is ${dialog_w}x$dialog_h, not 354x90")
        got=$(window_titles "$dialog")
        [ "$got" = "|Solbarra" ] || bad+=("close dialog titled '${got%%|*}' / '${got#*|}'")
        # "Don't Save" at (159, 56), 80 x 20: the run ends.
        xdo mousemove --sync $((dialog_x + 199)) $((dialog_y + 66)) click 1
        wait_for 10 app_exited || bad+=("the program did not end after \"Don't Save\"")
    else
        bad+=("Quit with a logged line showed no close dialog")
    fi

    verdict "window system" "fixed size hints (main window at 1000 and 511, close dialog), titles Solbarra, Log, About Solbarra, Manual; separator without text; tooltip at the pointer + (10, 10)" "${bad[@]}"

    app_exited && check_restart "no window manager"
    frames_result "no window manager"
}

# Checks the log, about and manual windows (titles, default frames, three reopenings);
# adds what is wrong to the caller's frame_problems.
secondary_windows_checked() {
    local problem
    while IFS= read -r problem; do
        [ -n "$problem" ] && frame_problems+=("$problem")
    done <<<"$(secondary_window_problems 680 878 566 Log "$1"
        secondary_window_problems 560 878 586 "About Solbarra" "$1"
        secondary_window_problems 745 878 586 Manual "$1")"
}

frames_result() {
    verdict "frames ($1)" "the log, about and manual windows open 20 pixels inside the available area's top right corner and come back there three times; after a restart the main and about windows have the frames they had at the quit, which the settings hold (measured: $frames_log)" "${frame_problems[@]}"
}

scenario_window_system

# ---------------------------------------------------------------------------------------
# The window-manager run: the program on an X server of its own under openbox, whose top
# margin makes the available area smaller than the screen. Frames, the menu keys and the
# Art-Net output, as an operator on a desktop meets them.

start_window_manager() {
    local home="$work/openbox"
    mkdir -p "$home/config" "$home/cache"
    cat >"$home/rc.xml" <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <margins><top>25</top><bottom>0</bottom><left>0</left><right>0</right></margins>
  <desktops><number>1</number></desktops>
</openbox_config>
EOF
    env -i PATH=/usr/bin:/bin DISPLAY="$DISPLAY" HOME="$home" XDG_CONFIG_HOME="$home/config" \
        XDG_CACHE_HOME="$home/cache" openbox --sm-disable --config-file "$home/rc.xml" >"$work/openbox.log" 2>&1 &
    pids+=($!)
    window_manager=openbox
    wait_for 10 work_area_is "0 25 $screen_width $((screen_height - 25))"
}
work_area_is() { [ "$(available_area)" = "$1" ]; }

# Connects Art-Net to the node's universe 2 and raises the locked red levers; says what
# went wrong in artnet_problem when it cannot.
artnet_problem=
artnet_ready() {
    local x values
    click_at "${tab_connect[@]}"
    click_at "${artnet_connect[@]}"
    answer_dialog_with_key Return || { artnet_problem="no \"Check your network settings\" dialog"; return 1; }
    wait_for 8 list_row_filled 3 || { artnet_problem="the node's ports were not listed"; return 1; }
    click_at 640 $((artnet_list[1] + list_header + list_row_height + list_row_height / 2))
    wait_for 5 node_has_frame 2 || { artnet_problem="universe 2 received no frame"; return 1; }
    for x in "${red_locks[@]}"; do
        click_at "$x" "$lock_y"
    done
    keys q q q q q q
    read -r -a values <<<"$(node_settled_dmx 2)"
    if [ "${values[0]:-0}" -le 0 ] || ! node_channels_are 2 1 "${values[0]}" "${values[0]}" "${values[0]}" "${values[0]}"; then
        artnet_problem="6 x q left channels 1-4 at ${values[*]:0:4}"
        return 1
    fi
}

# Starts an X server of its own under the window manager MANAGER, which START_MANAGER
# starts (answering false when the manager did not keep its strip of the screen free),
# and the program on it with settings of its own; then checks the frames every manager
# run checks: the main window's first, the secondary windows' and the zoom cycle. What
# is wrong with a frame goes to the caller's frame_problems; answers false when the run
# cannot go on.
frames_under_window_manager() {
    local manager=$1 start_manager=$2 area first
    start_x "xvfb-$manager" || { fail "$manager" "its X server did not start"; return 1; }
    if ! "$start_manager"; then
        fail "$manager" "$manager did not start with its strip kept free (work area: $(available_area))"
        return 1
    fi
    app_config="$work/config-$manager"
    start_app || { fail "$manager" "no main window under $manager"; return 1; }
    tooltips_off
    # No place stored yet: the main window's frame 20 pixels inside the available area's
    # top left corner.
    read -r -a area <<<"$(available_area)"
    first="$((area[0] + 20)) $((area[1] + 20)) $(window_frame "$main_window" | cut -d' ' -f3-)"
    wait_for 3 frame_stays "$main_window" "$first" \
        || frame_problems+=("the main window's first frame $(window_frame "$main_window") is not 20 pixels inside the available area $(available_area)")
    echo "$manager: main window, first start: frame $(window_frame "$main_window")" >>"$frames_log"
    window_origin
    secondary_windows_checked "$manager"
    scenario_zoom_cycle "$manager"
}

# The run under MANAGER, which START_MANAGER starts: the frames, the board's keys on
# Art-Net output (the menu keys and the modifier keys), then a quit and a restart.
scenario_window_manager() {
    local manager=$1 start_manager=$2
    stop_pid "$app_pid"
    # Only the first node from here on, so that its ports are the destinations' first rows.
    [ -n "$node2_pid" ] && stop_pid "$node2_pid"
    local frame_problems=()
    frames_under_window_manager "$manager" "$start_manager" || return 1

    if artnet_ready; then
        scenario_menu_keys "$manager" 2
        scenario_modifier_keys "$manager" 2 1
    else
        fail "menu keys ($manager)" "the board could not be connected to the node: $artnet_problem"
    fi

    # The quit asks about the log, and "Don't Save" ends it. The about window stays open
    # over the quit.
    log_user_actions
    click_at "${red_up[@]}"
    prepare_restart "$manager"
    keys ctrl+q
    if find_dialog; then
        xdo mousemove --sync $((dialog_x + 199)) $((dialog_y + 66)) click 1
        wait_for 10 app_exited || frame_problems+=("the program did not end after \"Don't Save\"")
    else
        frame_problems+=("Quit with a logged line showed no close dialog")
    fi
    app_exited && check_restart "$manager"
    frames_result "$manager"
}
scenario_window_manager openbox start_window_manager

# ---------------------------------------------------------------------------------------
# The xfwm4 run: the program on an X server of its own under xfwm4 and a 30-pixel panel
# along the top. xfwm4 maximises a window mapped as large as the available area and
# restores it to the size the window first asked for, so a window that asks for too much
# before its border is known grows at every reopening. The same checks as under openbox:
# default places, reopenings, the zoom cycle, the board's keys and a restart.

start_xfwm4() {
    local home="$work/xfwm4"
    mkdir -p "$home/config" "$home/cache"
    "$work/xprobe" panel 30 &
    pids+=($!)
    # xfwm4 wants a session bus, and starts its settings daemon on it. A bus of its own,
    # ended by its process id like the rest, takes down what it started; one from
    # dbus-run-session outlives a dbus-run-session ended from outside.
    dbus-daemon --session --nofork --address="unix:path=$home/bus" >"$work/dbus.log" 2>&1 &
    pids+=($!)
    wait_for 5 test -S "$home/bus" || return 1
    env -i PATH=/usr/bin:/bin DISPLAY="$DISPLAY" HOME="$home" XDG_CONFIG_HOME="$home/config" \
        XDG_CACHE_HOME="$home/cache" DBUS_SESSION_BUS_ADDRESS="unix:path=$home/bus" NO_AT_BRIDGE=1 \
        xfwm4 --compositor=off >"$work/xfwm4.log" 2>&1 &
    pids+=($!)
    window_manager=xfwm4
    wait_for 15 work_area_is "0 30 $screen_width $((screen_height - 30))"
}

scenario_window_manager xfwm4 start_xfwm4

echo "e2e: screenshots and settings files in $artifacts"
echo "e2e: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
