# Unity builds (-DMORVA_UNITY_BUILD=ON, which the build scripts set). Each
# target's files compile as one: the headers they share are read, and the
# inline functions they use compiled and optimised, once for the target
# instead of once per file. With the precompiled headers that halves the
# compiling of the core and the widget code (docs/performance.md).
# Off by default, like the precompiled headers: a build configured by hand
# still fails on a file that forgets an include, which a unity build hides.
# Within one target no two files may define a helper, constant or type of
# the same name, even in an anonymous namespace: the build stops on a
# redefinition, and two functions of one name would silently become
# overloads of each other.
option(MORVA_UNITY_BUILD "Compile the files of each target as one" OFF)
if(MORVA_UNITY_BUILD)
  set(CMAKE_UNITY_BUILD ON)
  # One unity file per target, whatever its size: a name clash then fails
  # the build whichever files are added, not only when two files happen to
  # fall into the same batch.
  set(CMAKE_UNITY_BUILD_BATCH_SIZE 0)
endif()
