# The installer's layers, and which folders each may include from. An
# include that goes upward stops the configuration with the file and line.
set(INSTALLER_LAYER_base base)
set(INSTALLER_LAYER_platform base platform)
set(INSTALLER_LAYER_fileops base platform fileops)
set(INSTALLER_LAYER_config base platform fileops config)
set(INSTALLER_LAYER_system base platform fileops system)
set(INSTALLER_LAYER_dialogs base platform fileops config dialogs)
set(INSTALLER_LAYER_script base platform fileops config system dialogs script)
set(INSTALLER_LAYER_frame base platform fileops config system dialogs script frame)
# the script checker stands beside the frame: it uses the script layer, never the frame
set(INSTALLER_LAYER_check base platform fileops config system dialogs script check)

# check_installer_layers(<installer source dir>): FATAL_ERROR on the first
# upward include (a quoted include naming a file of a higher layer). A quoted
# include is resolved as the compiler resolves it: the including file's own
# folder first, then the include folder every installer library has (the
# installer's source folder), so "script/store.h" is caught as surely as
# "../script/store.h". A name found in neither (a generated or system
# header) names no layer.
function(check_installer_layers root)
  get_filename_component(root ${root} ABSOLUTE)
  set(violations "")
  foreach(layer base platform fileops config system dialogs script frame check)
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
        set(allowed FALSE)
        foreach(entry ${INSTALLER_LAYER_${layer}})
          if(entry STREQUAL folder OR entry STREQUAL relative)
            set(allowed TRUE)
          endif()
        endforeach()
        if(NOT allowed)
          list(APPEND violations "${source}: includes ${relative}, above the ${layer} layer")
        endif()
      endforeach()
    endforeach()
  endforeach()
  if(violations)
    list(JOIN violations "\n  " text)
    message(FATAL_ERROR "installer layers crossed:\n  ${text}")
  endif()
endfunction()

# cmake -DLAYERS_ROOT=<dir> -P layers.cmake checks a tree on its own (tests).
if(CMAKE_SCRIPT_MODE_FILE AND DEFINED LAYERS_ROOT)
  check_installer_layers(${LAYERS_ROOT})
  message(STATUS "installer layers: no upward include in ${LAYERS_ROOT}")
endif()
