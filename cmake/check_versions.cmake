# cmake -DVERSION=<v> -DPROGRAMS=<name=path;...> -P check_versions.cmake
# Fails unless each program's --version exits 0 and ends with the line
# "<name> <v>".
foreach(entry ${PROGRAMS})
  string(REGEX REPLACE "=.*" "" name "${entry}")
  string(REGEX REPLACE "^[^=]*=" "" path "${entry}")
  execute_process(COMMAND ${path} --version OUTPUT_VARIABLE out RESULT_VARIABLE status)
  string(REPLACE "\r" "" out "${out}")
  string(REGEX REPLACE "\n$" "" out "${out}")
  string(REGEX REPLACE ".*\n" "" last "${out}")
  if(NOT status EQUAL 0 OR NOT last STREQUAL "${name} ${VERSION}")
    message(FATAL_ERROR "${name} --version: status ${status}, last line '${last}', not '${name} ${VERSION}'")
  endif()
  message(STATUS "${name}: ${last}")
endforeach()
