#!/usr/bin/env bash
# Interop test: Solbarra's Art-Net controller against the Debian `ola` daemon (olad) and
# a second node (tests/support/artnetnode.c) that answers every poll with two replies.
# Each runs in a network namespace made here, the three joined by a bridge in a fourth:
# ours 2.0.0.1/8, olad's 2.0.0.2/8, the second node's 2.0.0.3/8. No traffic leaves them.
# olad runs as its own user with a private config dir, every plugin but Art-Net
# disabled, its input port 0 patched to a universe; the driver (olainterop_test) polls,
# finds olad's port, sends frames and reads them back from olad's HTTP server, then
# chooses a port of the second node and reads what it received from its log.
#
#   tests/output/interop/ola_interop.sh [BUILD_DIR]     (default: build)
#
# Prints "SKIPPED: <reason>" and exits 0 when it cannot run here (not root, no network
# namespaces, ola not installable, driver not built). Otherwise exits with the driver's
# result. Everything started is stopped by its PID; the namespaces are deleted.
set -u

skip() {
    echo "SKIPPED: $*"
    exit 0
}

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
build=${1:-$root/build}
driver="$build/bin/olainterop_test"
universe=1 # olad universe; its Art-Net universe is this mod 16

[ "$(id -u)" = 0 ] || skip "not root (network namespaces need it)"
[ -x "$driver" ] || skip "driver $driver not built (cmake --build $build --target olainterop_test)"
command -v ip >/dev/null || skip "iproute2 (ip) missing"
command -v setpriv >/dev/null || skip "setpriv missing"
command -v cc >/dev/null || skip "no C compiler for the second node"

if ! command -v olad >/dev/null; then
    # Install without letting the package start its system service.
    policy=/usr/sbin/policy-rc.d
    made_policy=0
    if [ ! -e "$policy" ]; then
        printf '#!/bin/sh\nexit 101\n' >"$policy" && chmod +x "$policy" && made_policy=1
    fi
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends ola >/dev/null 2>&1
    rc=$?
    [ "$made_policy" = 1 ] && rm -f "$policy"
    [ $rc = 0 ] && command -v olad >/dev/null || skip "ola not installable"
fi
id olad >/dev/null 2>&1 || skip "no olad user"
olad_gid=$(id -g olad)

ns_ours="sb-ctl-$$"
ns_ola="sb-ola-$$"
ns_node2="sb-nd2-$$"
ns_switch="sb-sw-$$"
confdir=$(mktemp -d /tmp/sb-olad.XXXXXX)
olad_pid=""
node2_pid=""

stop_olad() {
    if [ -n "$olad_pid" ]; then
        kill "$olad_pid" 2>/dev/null
        for _ in $(seq 50); do kill -0 "$olad_pid" 2>/dev/null || break; sleep 0.1; done
        kill -9 "$olad_pid" 2>/dev/null
        wait "$olad_pid" 2>/dev/null
        olad_pid=""
    fi
}
cleanup() {
    stop_olad
    [ -n "$node2_pid" ] && kill "$node2_pid" 2>/dev/null && wait "$node2_pid" 2>/dev/null
    for ns in "$ns_ours" "$ns_ola" "$ns_node2" "$ns_switch"; do ip netns del "$ns" 2>/dev/null; done
    rm -rf "$confdir"
}
trap cleanup EXIT

if ! cc -O1 -Wall -Werror -o "$confdir/artnetnode" "$root/tests/support/artnetnode.c" 2>"$confdir/cc.log"; then
    echo "FAILED: the second node does not compile"
    cat "$confdir/cc.log"
    exit 1
fi
for ns in "$ns_ours" "$ns_ola" "$ns_node2" "$ns_switch"; do
    ip netns add "$ns" 2>/dev/null || skip "cannot create network namespaces"
    ip -n "$ns" link set lo up
done
ip -n "$ns_switch" link add br0 type bridge 2>/dev/null || skip "cannot create a bridge"
ip -n "$ns_switch" link set br0 up
# One host per namespace, each with one veth whose other end is a port of the bridge.
host=1
for ns in "$ns_ours" "$ns_ola" "$ns_node2"; do
    ip link add "sbh$host-$$" netns "$ns" type veth peer name "sbp$host-$$" netns "$ns_switch" 2>/dev/null ||
        skip "cannot create a veth pair"
    ip -n "$ns_switch" link set "sbp$host-$$" master br0 up
    ip -n "$ns" addr add "2.0.0.$host/8" broadcast 2.255.255.255 dev "sbh$host-$$"
    ip -n "$ns" link set "sbh$host-$$" up
    host=$((host + 1))
done

chown olad "$confdir"
# `ip netns exec` and setpriv both exec, so $! is olad's own PID.
start_olad() {
    ip netns exec "$ns_ola" setpriv --reuid=olad --regid="$olad_gid" --clear-groups \
        olad --config-dir "$confdir" --http-port 9090 --no-register-with-dns-sd --log-level 2 \
        >>"$confdir/olad.log" 2>&1 &
    olad_pid=$!
}
in_ola() { ip netns exec "$ns_ola" "$@"; }

# First run writes the default config of every plugin; then all but Art-Net are disabled.
start_olad
for _ in $(seq 100); do [ -s "$confdir/ola-artnet.conf" ] && break; sleep 0.1; done
stop_olad
[ -s "$confdir/ola-artnet.conf" ] || skip "olad wrote no config (see its log: $(tail -n 3 "$confdir/olad.log" | tr '\n' ' '))"
for conf in "$confdir"/ola-*.conf; do
    case "$conf" in */ola-server.conf | */ola-universe.conf | */ola-port.conf) continue ;; esac
    sed -i 's/^enabled = .*/enabled = false/' "$conf"
done
sed -i 's/^enabled = .*/enabled = true/; /^ip = /d' "$confdir/ola-artnet.conf"
echo "ip = 2.0.0.2" >>"$confdir/ola-artnet.conf"
chown -R olad "$confdir"

start_olad
device=""
for _ in $(seq 100); do
    device=$(in_ola ola_dev_info 2>/dev/null | sed -n 's/^Device \([0-9]*\): ArtNet.*/\1/p' | head -n1)
    [ -n "$device" ] && break
    sleep 0.2
done
if [ -z "$device" ]; then
    echo "FAILED: olad shows no Art-Net device"
    tail -n 20 "$confdir/olad.log"
    exit 1
fi
# olad drops data on unpatched ports: patch its Art-Net input port 0 to the universe.
if ! in_ola ola_patch --device "$device" --port 0 --input --universe "$universe"; then
    echo "FAILED: ola_patch"
    exit 1
fi

node2_log="$confdir/node2.log"
ip netns exec "$ns_node2" "$confdir/artnetnode" 2.0.0.3 2.255.255.255 120 >"$node2_log" 2>&1 &
node2_pid=$!

ip netns exec "$ns_ours" env SOLBARRA_OLA_INTEROP=1 SOLBARRA_OLA_UNIVERSE="$universe" \
    SOLBARRA_SECOND_NODE_LOG="$node2_log" QT_QPA_PLATFORM=offscreen "$driver"
rc=$?
[ $rc = 0 ] || { tail -n 20 "$confdir/olad.log"; tail -n 20 "$node2_log"; }
exit $rc
