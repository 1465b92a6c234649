#!/usr/bin/env bash
# Runs a test command under strace and fails it when any of its processes reaches past this machine: a
# connection or datagram to an address that is neither the loopback (127.0.0.0/8, ::1) nor one of the
# machine's own (a test may check that a listener refuses them), or a name lookup (anything sent to port 53,
# wherever the name server is). Local sockets (the X server, D-Bus) are not network and pass. Only these calls stop the traced processes (seccomp filter), so the command runs at its usual pace.
# The command's own status is kept when it stayed on this machine.
#
# Usage: local-network-only.sh <command> [arguments...]
set -uo pipefail

if [ $# -eq 0 ]; then
  echo "usage: $0 <command> [arguments...]" >&2
  exit 2
fi

trace="$(mktemp "${TMPDIR:-/tmp}/local-network-only.XXXXXX")"
trap 'rm -f "$trace"' EXIT

strace -f -qq --seccomp-bpf -e signal=none \
  -e trace=connect,sendto,sendmsg,sendmmsg -o "$trace" -- "$@"
status=$?

# One call per line; AF_INET addresses read inet_addr("a.b.c.d"), AF_INET6 ones inet_pton(AF_INET6, "x").
own="$(hostname -I 2>/dev/null || true)"
outside="$(awk -v own=" $own " '/sa_family=AF_INET6?[,}]/ {
  host = ""; port = ""
  if (match($0, /inet_addr\("[^"]+"\)/)) host = substr($0, RSTART + 11, RLENGTH - 13)
  else if (match($0, /inet_pton\(AF_INET6, "[^"]+"/)) host = substr($0, RSTART + 21, RLENGTH - 22)
  if (match($0, /_port=htons\([0-9]+\)/)) port = substr($0, RSTART + 12, RLENGTH - 13)
  if (host == "") next
  local = host ~ /^127\./ || host == "::1" || host == "0.0.0.0" || host == "::" || host ~ /^::ffff:127\./ ||
          index(own, " " host " ") > 0
  if (!local || port == "53") print
}' "$trace")"

if [ -n "$outside" ]; then
  echo "The test reached past this machine (connections and name lookups must stay on 127.0.0.1):" >&2
  echo "$outside" | head -n 20 >&2
  exit 1
fi
exit $status
