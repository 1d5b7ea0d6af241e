# The game is one static library over all of its subsystem folders: they reach each other in
# both directions, so splitting them would only invent cycles. The executable is a thin main.
set(QUARN_GAME_FOLDERS framework app run creatures enemy_skills scrolls run_ui lobby economy content)
set(game_sources "")
foreach(folder IN LISTS QUARN_GAME_FOLDERS)
  file(GLOB_RECURSE found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
  list(APPEND game_sources ${found})
endforeach()
list(FILTER game_sources EXCLUDE REGEX "/app/main\\.cpp$")

if(game_sources)
  add_library(quarn_game STATIC ${game_sources})
  target_link_libraries(quarn_game PUBLIC quarn_options quarn_engine)
else()
  add_library(quarn_game INTERFACE)
  target_link_libraries(quarn_game INTERFACE quarn_options quarn_engine)
endif()

add_executable(quarn ${PROJECT_SOURCE_DIR}/app/main.cpp)
target_link_libraries(quarn PRIVATE quarn_game CLI11::CLI11)
