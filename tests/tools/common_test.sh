#!/usr/bin/env bash
# A build looks for ccache when it starts, not when the script that runs it starts: ./run and
# ./check install what is missing in between, and a first build on a fresh machine, which has
# just been given ccache, goes through it too.
set -euo pipefail
# shellcheck source=tests/tools/stand_ins.sh
source "$(dirname "$0")/stand_ins.sh"

# A machine without ccache, with the commands that a build needs, and a cmake that notes the
# launcher that it is given.
mkdir "$scratch/installed"
for command in dirname nproc; do ln -s "$(command -v "$command")" "$stand_ins/"; done
# shellcheck disable=SC2016 # expanded by the stand-in
stand_in cmake 'echo "${CMAKE_CXX_COMPILER_LAUNCHER:-none}" >>"$LAUNCHERS"'
printf '#!/bin/sh\n' >"$scratch/installed/ccache"
chmod +x "$scratch/installed/ccache"
export LAUNCHERS=$scratch/launchers

(
  PATH=$stand_ins
  source "$project/tools/common.sh"
  PATH=$scratch/installed:$PATH # as tools/install leaves it
  configure release
  build release
)
mapfile -t launchers <"$LAUNCHERS"
[[ ${launchers[*]} == "ccache ccache ccache" ]] ||
  fail "the builds went through ${launchers[*]} rather than ccache"
echo "A first build goes through the ccache that was installed for it"
