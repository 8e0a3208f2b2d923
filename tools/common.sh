# shellcheck shell=bash
# Shared by ./run, ./check and the suites. Sourcing it moves to the top of the project.

set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

# Where tools/install puts a newer Node when the machine's own is too old.
export PATH="$PWD/build/node/node_modules/.bin:$PATH"

if command -v ccache >/dev/null; then
  export CMAKE_CXX_COMPILER_LAUNCHER=ccache CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
fi

# The web engine refuses to start its sandbox as root.
if ((EUID == 0)); then
  export QTWEBENGINE_DISABLE_SANDBOX=1
fi

# build PRESET [TARGET...]
build() {
  local preset=$1
  shift
  cmake --preset "$preset" --log-level=WARNING >/dev/null
  cmake --build "build/$preset" --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" \
    --target "${@:-all}"
}

# project_files PATTERN...: the project's own files, committed or not.
project_files() {
  git ls-files --cached --others --exclude-standard -- "$@" | while read -r file; do
    if [[ -f $file ]]; then echo "$file"; fi
  done
}
