# The game as one library per layer over the engine (static, or shared with QUARN_SHARED_LIBS) (cmake/QuarnLayers.cmake names the
# layers and their folders): quarn_foundation, quarn_shell, quarn_run, quarn_screens, quarn_app
# and quarn_content. Each links only the layer right below it (and through it every lower one).
# quarn_game is the whole game, for the executable and the tests of the whole game. The
# executable is a thin main. The layer check below refuses an upward include at build time, at
# configure time and as a test.
include(${PROJECT_SOURCE_DIR}/cmake/QuarnLayers.cmake)

# The check refuses every upward include (fail) but those listed for their fix (none left).
set(QUARN_LAYER_CHECK_MODE fail)
set(QUARN_LAYER_EXCEPTIONS ${PROJECT_SOURCE_DIR}/cmake/LayerExceptions.txt)

function(quarn_sources_of out)
  set(found_all "")
  foreach(folder IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
    list(APPEND found_all ${found})
  endforeach()
  set(${out} ${found_all} PARENT_SCOPE)
endfunction()

set(below quarn_engine)
foreach(layer IN LISTS QUARN_LAYERS)
  if(layer STREQUAL "engine")
    continue()
  endif()
  quarn_sources_of(sources ${QUARN_LAYER_${layer}})
  list(FILTER sources EXCLUDE REGEX "/(app/main|content/GameContentEntry|run/RunEntry)\\.cpp$")
  set(target quarn_${layer})
  quarn_layer_unit(${target} KIND layer NAME ${layer} FOLDERS ${QUARN_LAYER_${layer}})
  add_library(${target} ${QUARN_LIBRARY_TYPE} ${sources})
  target_link_libraries(${target} PUBLIC quarn_options ${below})
  set(below ${target})
endforeach()

target_link_libraries(quarn_screens PUBLIC PkgConfig::PCRE2)

# quarn_layer_entry(<layer> <file>): the object by which a layer fills, at start-up, the slots a
# lower layer offers for it (content/GameContentEntry.cpp: the scenes for the app;
# run/RunEntry.cpp: the run's currencies for the buy buttons, its sounds, its configuration
# assets and how its scrolls and pets look in item views). Nothing calls into it, so a library
# would drop it: it goes as an object into every program that links the layer.
function(quarn_layer_entry layer file)
  add_library(quarn_${layer}_entry OBJECT ${PROJECT_SOURCE_DIR}/${file})
  target_link_libraries(quarn_${layer}_entry PRIVATE quarn_${layer})
  target_sources(quarn_${layer} INTERFACE
    $<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:$<TARGET_OBJECTS:quarn_${layer}_entry>>)
endfunction()
quarn_layer_entry(run run/RunEntry.cpp)
quarn_layer_entry(content content/GameContentEntry.cpp)

add_library(quarn_game INTERFACE)
target_link_libraries(quarn_game INTERFACE quarn_content)

add_executable(quarn ${PROJECT_SOURCE_DIR}/app/main.cpp)
target_link_libraries(quarn PRIVATE quarn_game CLI11::CLI11)

# Layer check, at configure time, at build time (a stamp every library waits for, redone when
# a file it reads changes) and as a test (tests/layers/CMakeLists.txt). It needs every program's
# link line, so it runs once the whole tree is configured.
set(QUARN_LAYER_UNITS_FILE ${CMAKE_BINARY_DIR}/layer-units.cmake)
function(quarn_layer_check_setup)
  quarn_write_layer_units(${QUARN_LAYER_UNITS_FILE})
  set(layer_check_args -DROOT=${PROJECT_SOURCE_DIR} -DMODE=${QUARN_LAYER_CHECK_MODE}
      -DEXCEPTIONS=${QUARN_LAYER_EXCEPTIONS} -DUNITS=${QUARN_LAYER_UNITS_FILE})
  execute_process(
    COMMAND ${CMAKE_COMMAND} ${layer_check_args} -P ${PROJECT_SOURCE_DIR}/cmake/CheckLayers.cmake
    RESULT_VARIABLE layer_check_result)
  if(NOT layer_check_result EQUAL 0)
    message(FATAL_ERROR "The layer check failed (above)")
  endif()
  set(layer_stamp ${CMAKE_BINARY_DIR}/layers.checked)
  set(layer_inputs "")
  get_property(units GLOBAL PROPERTY QUARN_LAYER_UNITS)
  foreach(unit IN LISTS units)
    get_property(folders GLOBAL PROPERTY QUARN_UNIT_${unit}_FOLDERS)
    foreach(folder IN LISTS folders)
      list(TRANSFORM QUARN_LAYER_SOURCE_GLOBS PREPEND ${PROJECT_SOURCE_DIR}/${folder}/
           OUTPUT_VARIABLE globs)
      file(GLOB_RECURSE found CONFIGURE_DEPENDS ${globs})
      list(APPEND layer_inputs ${found})
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES layer_inputs)
  add_custom_command(
    OUTPUT ${layer_stamp}
    COMMAND ${CMAKE_COMMAND} ${layer_check_args} -DSTAMP=${layer_stamp}
            -P ${PROJECT_SOURCE_DIR}/cmake/CheckLayers.cmake
    DEPENDS ${layer_inputs} ${PROJECT_SOURCE_DIR}/cmake/CheckLayers.cmake
            ${PROJECT_SOURCE_DIR}/cmake/QuarnLayers.cmake ${QUARN_LAYER_EXCEPTIONS}
            ${QUARN_LAYER_UNITS_FILE}
    COMMENT "Checking that includes point down the layers and the engine's modules"
    VERBATIM)
  add_custom_target(quarn_layer_check DEPENDS ${layer_stamp})
  add_dependencies(quarn_foundation quarn_layer_check)
endfunction()
cmake_language(DEFER CALL quarn_layer_check_setup)
