# Fails when a source of editor/ includes a header of a folder above its own, when
# platform/ or packer/ include the editor, or when a header internal to platform/ (the block
# cache) is included from outside it. Run as: cmake -DROOT=<tree> -P check_layers.cmake
set(layers model io view session subeditors modes startup)
list(JOIN layers " < " order)

file(GLOB_RECURSE sources RELATIVE ${ROOT}
     ${ROOT}/editor/*.h ${ROOT}/editor/*.cpp
     ${ROOT}/platform/*.h ${ROOT}/platform/*.cpp
     ${ROOT}/packer/*.h ${ROOT}/packer/*.cpp)
set(violations "")
foreach(source ${sources})
  string(REGEX MATCH "^editor/([a-z]+)/" in_editor ${source})
  if(in_editor)
    list(FIND layers ${CMAKE_MATCH_1} own)
    if(own EQUAL -1)
      string(APPEND violations "\n  ${source}: editor/${CMAKE_MATCH_1} is no layer")
      continue()
    endif()
  else()
    set(own -1)  # platform and packer: no editor folder at all
  endif()
  file(STRINGS ${ROOT}/${source} includes REGEX "^#include \"")
  foreach(line ${includes})
    string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" header "${line}")
    if(header MATCHES "\\.\\./")
      string(APPEND violations "\n  ${source}: ${header} (name headers from the top folder)")
    elseif(header STREQUAL "platform/block_cache.h")
      string(APPEND violations "\n  ${source}: ${header} (internal to platform/)")
    elseif(header MATCHES "^editor/([a-z]+)/")
      list(FIND layers ${CMAKE_MATCH_1} theirs)
      if(theirs EQUAL -1 OR theirs GREATER own)
        string(APPEND violations "\n  ${source}: ${header}")
      endif()
    endif()
  endforeach()
endforeach()
if(violations)
  message(FATAL_ERROR "includes up the layers ${order}:${violations}")
endif()
list(LENGTH sources count)
message(STATUS "${count} sources keep to the layers ${order}")
