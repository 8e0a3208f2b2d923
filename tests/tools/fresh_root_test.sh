#!/usr/bin/env bash
# tools/fresh-root makes its Debian from the mirror that this machine's apt sources name, in
# either form that Debian 12 writes them, and installs on this machine nothing but what it needs
# there: no Node and no npm packages.
set -euo pipefail
# shellcheck source=tests/tools/stand_ins.sh
source "$(dirname "$0")/stand_ins.sh"

# mirror_of CASE FILE TEXT [FILE TEXT...]: the mirror that tools/debian-mirror finds in those apt
# sources, or "none" when it fails.
mirror_of() {
  local apt=$scratch/apt/$1
  shift
  mkdir -p "$apt/sources.list.d"
  while (($# > 0)); do
    printf '%s\n' "$2" >"$apt/$1"
    shift 2
  done
  "$project/tools/debian-mirror" "$apt" 2>/dev/null || echo none
}

security='deb http://security.debian.org/debian-security bookworm-security main'
one_line="# deb http://commented.example/debian bookworm main
deb-src http://sources.example/debian bookworm main
$security
deb [arch=amd64 signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://one.example/debian bookworm main # the mirror
deb http://later.example/debian bookworm main"
fields='Types: deb
URIs: http://security.debian.org/debian-security
Suites: bookworm-security
Components: main

Types: deb
URIs: http://switched-off.example/debian
Suites: bookworm
Enabled: no

Types: deb-src deb
# The mirror of this computer.
URIs: http://two.example/debian http://second.example/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg'
while IFS='|' read -r case wanted; do
  case $case in
    one-line) found=$(mirror_of "$case" sources.list "$one_line") ;;
    fields) found=$(mirror_of "$case" sources.list.d/debian.sources "$fields") ;;
    both) found=$(mirror_of "$case" sources.list "$security" sources.list.d/debian.sources "$fields") ;;
    list-file) found=$(mirror_of "$case" sources.list.d/mirror.list "$one_line") ;;
    security-only) found=$(mirror_of "$case" sources.list "$security") ;;
    none) found=$(mirror_of "$case") ;;
  esac
  if [[ $found != "$wanted" ]]; then fail "$case: found $found rather than $wanted"; fi
done <<'CASES'
one-line|http://one.example/debian
fields|http://two.example/debian
both|http://two.example/debian
list-file|http://one.example/debian
security-only|none
none|none
CASES

# What it runs on this machine, up to the mount namespace in which it goes on, which the stand-in
# for unshare only notes: debootstrap is there, Node is too old for the page, and npm notes any
# call.
stand_in dpkg-query 'echo installed'
stand_in node 'echo v18.19.0'
# shellcheck disable=SC2016 # expanded by the stand-ins
stand_in npm 'echo "npm $*" >>"$RAN"'
# shellcheck disable=SC2016
stand_in unshare 'echo "mirror $FRESH_ROOT_MIRROR" >>"$RAN"'
export RAN=$scratch/ran PATH=$stand_ins:$PATH
if [[ $(command -v unshare) != "$stand_ins/unshare" ]]; then fail "unshare is not the stand-in"; fi
"$project/tools/fresh-root" "$scratch/fresh" >"$scratch/said" 2>&1 || fail "it did not start"
mapfile -t ran <"$RAN"
[[ ${ran[*]} == "mirror $("$project/tools/debian-mirror")" ]] ||
  fail "it ran ${ran[*]} rather than only going on with this machine's mirror"
echo "tools/fresh-root takes this machine's mirror, and installs no npm packages here"
