# Sourced by the build scripts: sets `launcher` to the CMake arguments that
# use a compiler cache where one is installed, which makes rebuilds of other
# checkouts of the same sources cheap.
launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(dirname "$PWD")}"
  export CCACHE_NOHASHDIR=1
fi
