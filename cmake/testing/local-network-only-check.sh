#!/usr/bin/env bash
# Checks the local-network guard itself: a command that stays on 127.0.0.1 passes with its own status; a
# connection to an outside address, a datagram to one and a name lookup each fail it.
# Usage: local-network-only-check.sh <local-network-only.sh>
set -uo pipefail
guard="$1"
failures=0

# expect <status> <what> <command...>: the status wanted; 1 means the guard itself failed the command.
expect() {
  local wanted="$1" what="$2" said status
  shift 2
  said="$("$@" 2>&1 >/dev/null)"
  status=$?
  local caught=0
  [[ "$said" == *"reached past this machine"* ]] && caught=1
  if [ "$status" -ne "$wanted" ] || [ "$caught" -ne "$((wanted == 1))" ]; then
    echo "FAILED: $what: status $status, expected $wanted; the guard said: $said" >&2
    failures=$((failures + 1))
  fi
}

# Nobody listens on port 1 of the loopback: the attempt is refused, and is local.
expect 0 "a local connection" bash "$guard" bash -c 'exec 3<>/dev/tcp/127.0.0.1/1; true'
expect 3 "the command's own status" bash "$guard" bash -c 'exit 3'
# 192.0.2.1 and 2001:db8::1 are documentation addresses: whether or not they answer, the attempt counts.
expect 1 "an outside connection" bash "$guard" timeout 2 bash -c 'exec 3<>/dev/tcp/192.0.2.1/80'
expect 1 "an outside IPv6 connection" bash "$guard" timeout 2 bash -c 'exec 3<>/dev/tcp/2001:db8::1/80'
expect 1 "an outside datagram" bash "$guard" bash -c 'echo x >/dev/udp/192.0.2.1/9'
expect 1 "a name lookup" bash "$guard" timeout 5 getent ahosts media.glimmora.example.org
exit $((failures > 0))
