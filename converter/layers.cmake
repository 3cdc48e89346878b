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
# include that goes against the order (resolved as the compiler does: see
# cmake/layer_check.cmake).
include(${CMAKE_CURRENT_LIST_DIR}/../cmake/layer_check.cmake)
function(check_converter_layers root)
  find_layer_crossings(${root} CONVERTER_ "after the @LAYER@ folder" violations)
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
