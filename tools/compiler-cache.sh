# Sourced by the build scripts: the CMake option that puts ccache before the
# compiler where it is installed, and clears it where it is not (a build
# folder configured with ccache then still builds without it).
if command -v ccache >/dev/null 2>&1; then
  # The sloppiness lets ccache cache files built with precompiled headers.
  compiler_cache=("-DCMAKE_CXX_COMPILER_LAUNCHER=env;CCACHE_SLOPPINESS=pch_defines,time_macros;ccache")
else
  compiler_cache=(-DCMAKE_CXX_COMPILER_LAUNCHER=)
fi
