# The converter's folders, in the order of its one-way run, and which
# folders each may include from: only its own and those before it, so that
# no two folders include each other. An include that goes against the order
# stops the configuration with the file and the folder it reaches.
set(CONVERTER_FOLDERS platform project scene clean collision write run)
set(CONVERTER_LAYER_platform platform)
set(CONVERTER_LAYER_project platform project)
set(CONVERTER_LAYER_scene platform project scene)
set(CONVERTER_LAYER_clean platform project scene clean)
set(CONVERTER_LAYER_collision platform project scene clean collision)
set(CONVERTER_LAYER_write platform project scene clean collision write)
set(CONVERTER_LAYER_run platform project scene clean collision write run)

# check_converter_layers(<converter source dir>): FATAL_ERROR listing every
# include that goes against the order. A quoted include is resolved as the
# compiler resolves it: the including file's own folder first, then the
# include folder of zorvex_core (the converter's source folder), so
# "write/meshfile.h" is caught as surely as "../write/meshfile.h". A name
# found in neither (a generated or system header) names no folder.
function(check_converter_layers root)
  get_filename_component(root ${root} ABSOLUTE)
  set(violations "")
  foreach(layer ${CONVERTER_FOLDERS})
    file(GLOB_RECURSE sources RELATIVE ${root} ${root}/${layer}/*.h ${root}/${layer}/*.cpp)
    foreach(source ${sources})
      file(STRINGS ${root}/${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]+\"")
      get_filename_component(dir ${root}/${source} DIRECTORY)
      foreach(line ${lines})
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]+\"([^\"]+)\".*" "\\1" included "${line}")
        get_filename_component(target ${dir}/${included} ABSOLUTE)
        if(NOT EXISTS ${target})
          get_filename_component(target ${root}/${included} ABSOLUTE)
          if(NOT EXISTS ${target})
            continue()
          endif()
        endif()
        file(RELATIVE_PATH relative ${root} ${target})
        string(REGEX REPLACE "/.*" "" folder "${relative}")
        list(FIND CONVERTER_LAYER_${layer} "${folder}" at)
        if(at EQUAL -1)
          list(APPEND violations "${source}: includes ${relative}, after the ${layer} folder")
        endif()
      endforeach()
    endforeach()
  endforeach()
  if(violations)
    list(JOIN violations "\n  " text)
    message(FATAL_ERROR "converter folders crossed:\n  ${text}")
  endif()
endfunction()

# cmake -DLAYERS_ROOT=<dir> -P layers.cmake checks a tree on its own (tests).
if(CMAKE_SCRIPT_MODE_FILE AND DEFINED LAYERS_ROOT)
  check_converter_layers(${LAYERS_ROOT})
  message(STATUS "converter folders: no include against the order in ${LAYERS_ROOT}")
endif()
