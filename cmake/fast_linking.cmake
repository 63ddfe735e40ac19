# Linking: every test program links the core and the widgets statically, and
# with the debug information copied in, each link of a hundred took some
# twenty seconds on the 2-core build machine. The debug information stays in
# .dwo files beside the objects instead (gdb and the sanitizers' symbolizer
# find it there), and lld or gold links where installed: together a link
# takes a tenth of the time.
option(MORVA_SPLIT_DEBUG_INFO "Keep debug information in .dwo files beside the objects" ON)
if(MORVA_SPLIT_DEBUG_INFO AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  add_compile_options($<$<CONFIG:Debug,RelWithDebInfo>:-gsplit-dwarf>)
endif()

include(CheckLinkerFlag)
foreach(linker lld gold)
  check_linker_flag(CXX "-fuse-ld=${linker}" MORVA_LINKER_${linker})
  if(MORVA_LINKER_${linker})
    add_link_options(-fuse-ld=${linker})
    break()
  endif()
endforeach()
