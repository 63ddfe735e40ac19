# Sourced by the build scripts: the CMake options their builds share.
# Precompiled headers roughly halve the sanitizer and fuzz builds and take a
# fifth off the normal one; unity builds (cmake/unity_build.cmake) halve the
# compiling of the core and the widget code again. A build
# configured by hand has both off, so a file that forgets an include still
# fails to build there.
source tools/compiler-cache.sh
build_options=("${compiler_cache[@]}" -DMORVA_PRECOMPILED_HEADERS=ON -DMORVA_UNITY_BUILD=ON)
# The normal build (build/, shared by the run and test commands) compiles
# with clang, as the sanitizer and fuzz builds do: with the precompiled Qt
# headers it builds the whole tree in about half of GCC's time on two cores
# (247 s against 460 s from a fresh clone). A build configured by hand keeps
# the system's default compiler (GCC on Debian). It keeps line tables,
# enough for a backtrace with files and lines; full debug information took a
# third of its compile time. Configure a Debug build to step through.
normal_build_options=(-DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo
                      "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -gline-tables-only -DNDEBUG" "${build_options[@]}")
