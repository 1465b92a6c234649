# Shared by the scripts: the checkout, the build folder, the configure step and phase timing.
# Sourced, not run.
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${GLIMMORA_BUILD_DIR:-$root/build}"

# Configures the normal build (the one the editor and the tests use) into $build.
glimmora_configure() {
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${GLIMMORA_BUILD_TYPE:-RelWithDebInfo}" "$@"
}

# phase NAME COMMAND...: runs the command, remembers how long it took; its status is returned.
phase_names=()
phase_seconds=()
phase() {
  local name="$1" start status=0
  shift
  start=$(date +%s)
  echo "=== $name"
  "$@" || status=$?
  phase_names+=("$name")
  phase_seconds+=($(($(date +%s) - start)))
  echo "=== $name: $((${phase_seconds[-1]})) s"
  return $status
}

# Prints every phase's time, and the whole.
phase_summary() {
  local i total=0
  echo "Phase times:"
  for i in "${!phase_names[@]}"; do
    printf '  %-12s %5d s\n' "${phase_names[$i]}" "${phase_seconds[$i]}"
    total=$((total + phase_seconds[i]))
  done
  printf '  %-12s %5d s\n' "total" "$total"
}
