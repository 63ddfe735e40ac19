# Sourced by the build scripts: the CMake option that puts ccache before the
# compiler where it is installed, and clears it where it is not (a build
# folder configured with ccache then still builds without it). With
# CCACHE_DISABLE set there is no cache to fill or read, and no ccache either:
# on a machine whose cache starts empty every compile misses, and ccache's
# preprocessing and storing added a fifth to each build (CI sets it).
if command -v ccache >/dev/null 2>&1 && [ -z "${CCACHE_DISABLE:-}" ]; then
  # The sloppiness lets ccache cache files built with precompiled headers.
  compiler_cache=("-DCMAKE_CXX_COMPILER_LAUNCHER=env;CCACHE_SLOPPINESS=pch_defines,time_macros;ccache")
else
  compiler_cache=(-DCMAKE_CXX_COMPILER_LAUNCHER=)
fi
