# What the layer check (cmake/CheckLayers.cmake) knows of the build: every library and program
# whose files it reads, with the folders those files lie in and the folders whose headers it may
# include (its own and those of everything it links, as the build links it). The engine's
# modules, the game's layers and every test, benchmark and fuzz program register here;
# quarn_write_layer_units writes the list once every folder is configured.
include_guard(GLOBAL)
include(${CMAKE_CURRENT_LIST_DIR}/QuarnLayers.cmake)

# quarn_layer_unit(<id> KIND layer|module|program [NAME <shown name>] FOLDERS <folder>...
#                  [LINKS <target>...] [HOLDS <source>...])
# <id> is the target's name where the unit is one. FOLDERS are relative to the checkout and
# hold the unit's own files. LINKS stand for the target's own link line while no target of
# that name exists (the benchmarks outside the release build, the fuzz programs outside the
# fuzz build). HOLDS names sources of the layers that the unit builds once more for itself
# (the fuzz programs' copy of the readers): the layers' folders that hold them are in its reach.
function(quarn_layer_unit id)
  cmake_parse_arguments(ARG "" "KIND;NAME" "FOLDERS;LINKS;HOLDS" ${ARGN})
  if(NOT ARG_NAME)
    set(ARG_NAME ${id})
  endif()
  set(held "")
  foreach(source IN LISTS ARG_HOLDS)
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${source})
    set(best "")
    string(LENGTH "" best_length)
    foreach(layer IN LISTS QUARN_LAYERS)
      foreach(folder IN LISTS QUARN_LAYER_${layer})
        string(LENGTH "${folder}" length)
        string(FIND "${rel}" "${folder}/" at)
        if(at EQUAL 0 AND length GREATER best_length)
          set(best ${folder})
          set(best_length ${length})
        endif()
      endforeach()
    endforeach()
    if(best)
      list(APPEND held ${best})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES held)
  set_property(GLOBAL APPEND PROPERTY QUARN_LAYER_UNITS ${id})
  set_property(GLOBAL PROPERTY QUARN_UNIT_${id}_KIND ${ARG_KIND})
  set_property(GLOBAL PROPERTY QUARN_UNIT_${id}_NAME ${ARG_NAME})
  set_property(GLOBAL PROPERTY QUARN_UNIT_${id}_FOLDERS ${ARG_FOLDERS})
  set_property(GLOBAL PROPERTY QUARN_UNIT_${id}_LINKS ${ARG_LINKS})
  set_property(GLOBAL PROPERTY QUARN_UNIT_${id}_HELD ${held})
endfunction()

# The folders a unit's files may include: its own, those it holds, and those of every unit it
# links, directly or through the usage requirements of what it links (a dependency's private
# links are its own business).
function(quarn_layer_reach id out)
  get_property(reach GLOBAL PROPERTY QUARN_UNIT_${id}_FOLDERS)
  get_property(held GLOBAL PROPERTY QUARN_UNIT_${id}_HELD)
  list(APPEND reach ${held})
  if(TARGET ${id})
    get_target_property(pending ${id} LINK_LIBRARIES)
    get_target_property(usage ${id} INTERFACE_LINK_LIBRARIES)
    foreach(list_name pending usage)
      if(NOT ${list_name})
        set(${list_name} "")
      endif()
    endforeach()
    list(APPEND pending ${usage})
  else()
    get_property(pending GLOBAL PROPERTY QUARN_UNIT_${id}_LINKS)
  endif()
  get_property(units GLOBAL PROPERTY QUARN_LAYER_UNITS)
  set(visited "")
  while(pending)
    list(POP_FRONT pending item)
    if(item MATCHES "^\\$<" OR item MATCHES "::" OR item IN_LIST visited OR NOT TARGET ${item})
      continue()
    endif()
    list(APPEND visited ${item})
    if(item IN_LIST units)
      get_property(folders GLOBAL PROPERTY QUARN_UNIT_${item}_FOLDERS)
      get_property(held GLOBAL PROPERTY QUARN_UNIT_${item}_HELD)
      list(APPEND reach ${folders} ${held})
    endif()
    get_target_property(usage ${item} INTERFACE_LINK_LIBRARIES)
    if(usage)
      list(APPEND pending ${usage})
    endif()
  endwhile()
  list(REMOVE_DUPLICATES reach)
  set(${out} ${reach} PARENT_SCOPE)
endfunction()

# Writes the units for the check as a script that sets QUARN_UNITS and, per unit,
# QUARN_UNIT_<id>_KIND, _NAME, _FOLDERS and _REACH. The file changes only when they do.
function(quarn_write_layer_units file)
  get_property(units GLOBAL PROPERTY QUARN_LAYER_UNITS)
  set(text "# Written by the build (cmake/QuarnLayerUnits.cmake) for cmake/CheckLayers.cmake.\n")
  string(APPEND text "set(QUARN_UNITS ${units})\n")
  foreach(id IN LISTS units)
    get_property(kind GLOBAL PROPERTY QUARN_UNIT_${id}_KIND)
    get_property(name GLOBAL PROPERTY QUARN_UNIT_${id}_NAME)
    get_property(folders GLOBAL PROPERTY QUARN_UNIT_${id}_FOLDERS)
    quarn_layer_reach(${id} reach)
    string(APPEND text "set(QUARN_UNIT_${id}_KIND ${kind})\n"
                       "set(QUARN_UNIT_${id}_NAME \"${name}\")\n"
                       "set(QUARN_UNIT_${id}_FOLDERS ${folders})\n"
                       "set(QUARN_UNIT_${id}_REACH ${reach})\n")
  endforeach()
  file(WRITE ${file}.new "${text}")
  file(COPY_FILE ${file}.new ${file} ONLY_IF_DIFFERENT)
  file(REMOVE ${file}.new)
endfunction()
