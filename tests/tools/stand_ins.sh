# shellcheck shell=bash
# For the tests of the project's scripts: a scratch folder, removed at the end, and stand-ins for
# the commands that a script would otherwise run on the system for real.

# shellcheck disable=SC2034 # for the tests that source this
project=$(realpath "$(dirname "${BASH_SOURCE[0]}")/../..")
scratch=$(mktemp -d)
stand_ins=$scratch/stand-ins
mkdir "$stand_ins"
trap 'rm -rf "$scratch"' EXIT

# stand_in NAME SCRIPT: a command NAME that runs the shell script SCRIPT.
stand_in() {
  printf '#!/bin/sh\n%s\n' "$2" >"$stand_ins/$1"
  chmod +x "$stand_ins/$1"
}

# Fails the test with a message, and what the script said.
fail() {
  echo "FAILED: $1" >&2
  if [[ -f $scratch/said ]]; then sed 's/^/  said: /' "$scratch/said" >&2; fi
  exit 1
}
