# The game in two layers of libraries over the engine:
# - quarn_foundation: the foundation folders of framework/ (values, text, events and the bus
#   catalogue, singletons, attributes, table reading, the save record and the small vocabulary
#   headers). It links only the engine.
# - quarn_game: the features (the rest of framework/, app/ and the subsystem folders) and the
#   content that wires them into scenes. The subsystems meet at run time through the bus, the
#   singletons and the vocabulary headers, so they stay one library.
# The executable is a thin main. The layer check below refuses an upward include at build time.
set(QUARN_FOUNDATION_FOLDERS
  framework/values framework/text framework/events framework/singletons framework/attributes
  framework/tables framework/save framework/vocab)
set(QUARN_GAME_FOLDERS framework app run creatures enemy_skills scrolls run_ui lobby economy content)

function(quarn_sources_of out)
  set(found_all "")
  foreach(folder IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
    list(APPEND found_all ${found})
  endforeach()
  set(${out} ${found_all} PARENT_SCOPE)
endfunction()

quarn_sources_of(foundation_sources ${QUARN_FOUNDATION_FOLDERS})
add_library(quarn_foundation STATIC ${foundation_sources})
target_link_libraries(quarn_foundation PUBLIC quarn_options quarn_engine)

quarn_sources_of(game_sources ${QUARN_GAME_FOLDERS})
list(REMOVE_ITEM game_sources ${foundation_sources})
list(FILTER game_sources EXCLUDE REGEX "/app/main\\.cpp$")
add_library(quarn_game STATIC ${game_sources})
target_link_libraries(quarn_game PUBLIC quarn_options quarn_foundation quarn_engine)

add_executable(quarn ${PROJECT_SOURCE_DIR}/app/main.cpp)
target_link_libraries(quarn PRIVATE quarn_game CLI11::CLI11)

# Layer check: the engine includes nothing of the game, and the foundation nothing above it.
set(layer_stamp ${CMAKE_CURRENT_BINARY_DIR}/layers.checked)
set(layer_inputs "")
foreach(folder IN ITEMS engine ${QUARN_FOUNDATION_FOLDERS})
  file(GLOB_RECURSE found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.h
       ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
  list(APPEND layer_inputs ${found})
endforeach()
add_custom_command(
  OUTPUT ${layer_stamp}
  COMMAND ${CMAKE_COMMAND} -DROOT=${PROJECT_SOURCE_DIR} "-DFOUNDATION=${QUARN_FOUNDATION_FOLDERS}"
          -DSTAMP=${layer_stamp} -P ${PROJECT_SOURCE_DIR}/cmake/CheckLayers.cmake
  DEPENDS ${layer_inputs} ${PROJECT_SOURCE_DIR}/cmake/CheckLayers.cmake
  COMMENT "Checking that includes point down the layers"
  VERBATIM)
add_custom_target(quarn_layer_check DEPENDS ${layer_stamp})
add_dependencies(quarn_foundation quarn_layer_check)
