# The one include check of the folders of a program: each folder (a layer)
# may include only from the folders its list names.
#
# find_layer_crossings(<root> <prefix> <wording> <out var>): for each folder
# of ${<prefix>FOLDERS} below <root>, every quoted include of its .h and
# .cpp files that names a file outside the folders of ${<prefix>LAYER_<folder>}
# becomes one line "<file>: includes <included>, <wording>", @LAYER@ in
# <wording> standing for the folder. A quoted include is resolved as the
# compiler resolves it: the including file's own folder first, then <root>
# (the include folder of the program's libraries), so "a/b.h" is caught as
# surely as "../a/b.h". A name found in neither (a generated or system
# header) names no folder.
function(find_layer_crossings root prefix wording out)
  get_filename_component(root ${root} ABSOLUTE)
  set(crossings "")
  foreach(layer ${${prefix}FOLDERS})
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
        list(FIND ${prefix}LAYER_${layer} "${folder}" at)
        if(at EQUAL -1)
          string(REPLACE "@LAYER@" "${layer}" said "${wording}")
          list(APPEND crossings "${source}: includes ${relative}, ${said}")
        endif()
      endforeach()
    endforeach()
  endforeach()
  set(${out} "${crossings}" PARENT_SCOPE)
endfunction()
