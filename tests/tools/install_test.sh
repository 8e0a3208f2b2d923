#!/usr/bin/env bash
# tools/install while another program holds Debian's package lock, as the system's automatic
# updates do: it says that it waits, runs apt-get only once the lock is let go, and gives up after
# its bound. The lock files are those of a scratch folder laid over the system's in a mount
# namespace of this test's own, so the system's own are never touched.
set -euo pipefail

if [[ -z ${INSTALL_TEST_PRIVATE:-} ]]; then
  exec env INSTALL_TEST_PRIVATE=1 unshare --mount --propagation private -- "$0" "$@"
fi
if [[ $(readlink /proc/self/ns/mnt) == $(readlink "/proc/$PPID/ns/mnt") ]]; then
  echo "This test lays its own files over the system's, and runs only in a namespace of its own." >&2
  exit 1
fi
# shellcheck source=tests/tools/stand_ins.sh
source "$(dirname "$0")/stand_ins.sh"

for folder in /var/lib/dpkg /var/lib/apt/lists /var/cache/apt/archives; do
  mkdir -p "$scratch/locks$folder"
  mount --bind "$scratch/locks$folder" "$folder"
  touch "$folder/lock"
done
touch /var/lib/dpkg/lock-frontend

# Every package is missing, Node is new enough, and apt-get notes each call, and whether the
# lock was still held then.
stand_in dpkg-query 'echo not-installed'
stand_in node 'echo v20.19.0'
stand_in npm ':'
# shellcheck disable=SC2016 # expanded by the stand-in
stand_in apt-get 'if awk -v pid="$HOLDER" '\''$5 == pid { found = 1 } END { exit !found }'\'' /proc/locks
then echo "while the lock was held: $*"; else echo "$*"; fi >>"$APT_CALLS"'
export APT_CALLS=$scratch/apt-calls PATH=$stand_ins:$PATH
if [[ $(command -v apt-get) != "$stand_ins/apt-get" ]]; then fail "apt-get is not the stand-in"; fi

# Holds the frontend lock as apt does, with fcntl, until it is ended.
hold_lock() {
  rm -f "$scratch/held"
  # shellcheck disable=SC2016 # perl's variables
  perl -MFcntl -e '
    open(my $file, ">>", $ARGV[0]) or die;
    fcntl($file, F_SETLKW, pack("s s x4 q q i x4", F_WRLCK, SEEK_SET, 0, 0, 0)) or die;
    open(my $held, ">", $ARGV[1]) or die;
    close($held);
    sleep 60;' /var/lib/dpkg/lock-frontend "$scratch/held" &
  export HOLDER=$!
  for _ in $(seq 100); do
    if [[ -f $scratch/held ]]; then return; fi
    sleep 0.05
  done
  fail "the lock was not taken"
}

# A lock that outlasts the bound.
hold_lock
if CORVANI_PACKAGE_LOCK_WAIT=2 "$project/tools/install" run >"$scratch/said" 2>&1; then
  fail "it went on while the lock was held"
fi
grep -q "Waiting for perl (process $HOLDER) to let go of /var/lib/dpkg/lock-frontend, at most 2 s" \
  "$scratch/said" || fail "it did not say that it waits, and for whom"
grep -q "still locked by perl (process $HOLDER).* after 2 s" "$scratch/said" ||
  fail "it did not say why it gave up"
if [[ -s $APT_CALLS ]]; then fail "apt-get ran: $(cat "$APT_CALLS")"; fi
kill "$HOLDER"
wait "$HOLDER" || true

# A lock let go within the bound.
hold_lock
CORVANI_PACKAGE_LOCK_WAIT=30 "$project/tools/install" run >"$scratch/said" 2>&1 &
install=$!
sleep 2
if [[ -s $APT_CALLS ]]; then fail "apt-get ran while the lock was held: $(cat "$APT_CALLS")"; fi
kill "$HOLDER"
wait "$HOLDER" || true
wait "$install" || fail "it did not go on once the lock was let go"
grep -q "Waiting for perl (process $HOLDER)" "$scratch/said" || fail "it did not say that it waits"
mapfile -t calls <"$APT_CALLS"
[[ ${#calls[@]} == 2 && ${calls[0]} == "update -qq" && ${calls[1]} == install\ * ]] ||
  fail "apt-get was not run once the lock was free: ${calls[*]}"
# The automatic updates take the lists' lock again just as the wait ends: apt-get update has no
# lock timeout, and fails at once on it, as apt does; the holder lets go after two seconds.
# shellcheck disable=SC2016 # expanded by the stand-in
stand_in apt-get 'echo "$*" >>"$APT_CALLS"
if [ "$1" = update ] && [ ! -e "$TAKEN" ]; then
  perl -MFcntl -e '\''open(my $file, ">>", "/var/lib/apt/lists/lock") or die;
    fcntl($file, F_SETLKW, pack("s s x4 q q i x4", F_WRLCK, SEEK_SET, 0, 0, 0)) or die;
    open(my $held, ">", $ARGV[0]) or die; print $held "$$\n"; close($held);
    sleep $ARGV[1];'\'' "$TAKEN.new" "$HOLD_FOR" </dev/null >/dev/null 2>&1 &
  while [ ! -s "$TAKEN.new" ]; do sleep 0.05; done
  mv "$TAKEN.new" "$TAKEN"
  echo "E: Could not get lock /var/lib/apt/lists/lock. It is held by process $(cat "$TAKEN") (perl)" >&2
  exit 100
fi'
export TAKEN=$scratch/taken HOLD_FOR=2
rm -f "$APT_CALLS"
CORVANI_PACKAGE_LOCK_WAIT=30 "$project/tools/install" run >"$scratch/said" 2>&1 ||
  fail "it did not go on once the lock taken before the update was let go"
grep -q "Waiting for perl (process $(cat "$TAKEN")) to let go of /var/lib/apt/lists/lock" \
  "$scratch/said" || fail "it did not say that it waits again"
mapfile -t calls <"$APT_CALLS"
[[ ${#calls[@]} == 3 && ${calls[0]} == "update -qq" && ${calls[1]} == "update -qq" &&
  ${calls[2]} == install\ * ]] || fail "apt-get was not run again once the lock was free: ${calls[*]}"

# And one that outlasts the bound.
export HOLD_FOR=10
rm -f "$APT_CALLS" "$TAKEN"
if CORVANI_PACKAGE_LOCK_WAIT=2 "$project/tools/install" run >"$scratch/said" 2>&1; then
  fail "it went on while the lock taken before the update was held"
fi
grep -q "still locked by perl (process $(cat "$TAKEN")).* after 2 s" "$scratch/said" ||
  fail "it did not say why it gave up on the update"
if grep -q '^install' "$APT_CALLS"; then fail "apt-get install ran: $(cat "$APT_CALLS")"; fi
kill "$(cat "$TAKEN")"
echo "tools/install waits for Debian's package lock, within its bound"
