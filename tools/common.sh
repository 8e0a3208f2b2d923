# shellcheck shell=bash
# Shared by ./run, ./check and the suites. Sourcing it moves to the top of the project.

set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

# Where tools/install puts a newer Node when the machine's own is too old.
export PATH="$PWD/build/node/node_modules/.bin:$PATH"

# The web engine refuses to start its sandbox as root.
if ((EUID == 0)); then
  export QTWEBENGINE_DISABLE_SANDBOX=1
fi

# configure PRESET: a build folder's first configuring fixes whether it builds through ccache.
configure() {
  # Looked for here rather than at the start, since tools/install may have only now installed it.
  if command -v ccache >/dev/null; then
    export CMAKE_CXX_COMPILER_LAUNCHER=ccache CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
  fi
  cmake --preset "$1" --log-level=WARNING >/dev/null
}

# build PRESET [TARGET...]
build() {
  local preset=$1
  shift
  configure "$preset"
  cmake --build "build/$preset" --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" \
    --target "${@:-all}"
}

# project_files PATTERN...: the project's own files, committed or not.
project_files() {
  git ls-files --cached --others --exclude-standard -- "$@" | while read -r file; do
    if [[ -f $file ]]; then echo "$file"; fi
  done
}
