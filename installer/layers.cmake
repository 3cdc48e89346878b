# The installer's layers, and which folders each may include from. An
# include that goes upward stops the configuration with the file and line.
set(INSTALLER_FOLDERS base platform fileops config system dialogs script frame check)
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

# check_installer_layers(<installer source dir>): FATAL_ERROR listing every
# upward include (resolved as the compiler does: see cmake/layer_check.cmake).
include(${CMAKE_CURRENT_LIST_DIR}/../cmake/layer_check.cmake)
function(check_installer_layers root)
  find_layer_crossings(${root} INSTALLER_ "above the @LAYER@ layer" violations)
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
