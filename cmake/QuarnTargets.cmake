# Helpers that keep every folder's CMakeLists.txt to a few lines. Each registers what it makes
# with the layer check (cmake/QuarnLayerUnits.cmake).
include(${CMAKE_CURRENT_LIST_DIR}/QuarnLayerUnits.cmake)

# quarn_engine_module(<name> DIRS <dir>... [DEPS <target>...])
# One library quarn_engine_<name> (static, or shared with QUARN_SHARED_LIBS) from every .cpp
# under the given engine folders.
function(quarn_engine_module name)
  cmake_parse_arguments(ARG "" "" "DIRS;DEPS" ${ARGN})
  set(sources "")
  set(folders "")
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/engine/${dir}/*.cpp)
    list(APPEND sources ${found})
    list(APPEND folders engine/${dir})
  endforeach()
  set(target quarn_engine_${name})
  quarn_layer_unit(${target} KIND module NAME ${name} FOLDERS ${folders})
  if(sources)
    add_library(${target} ${QUARN_LIBRARY_TYPE} ${sources})
    target_link_libraries(${target} PUBLIC quarn_options ${ARG_DEPS})
  else()
    add_library(${target} INTERFACE)
    target_link_libraries(${target} INTERFACE quarn_options ${ARG_DEPS})
  endif()
endfunction()

# quarn_add_tests(<name> LABEL <label> LINK <target>...)
# One GoogleTest executable from the .cpp files of the calling folder; ctest runs each test
# with the folder's label and the data folder; ./test sets the headless SDL drivers for all.
function(quarn_add_tests name)
  cmake_parse_arguments(ARG "" "LABEL" "LINK" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  quarn_layer_unit(${name} KIND program FOLDERS ${folder})
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE quarn_options ${ARG_LINK} GTest::gtest GTest::gmock
                                        GTest::gtest_main)
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 120
    PROPERTIES LABELS ${ARG_LABEL} TIMEOUT 300
               ENVIRONMENT "QUARN_DATA_DIR=${PROJECT_SOURCE_DIR}/data")
endfunction()

# quarn_add_bench(<name> SOURCES <file>... LINK <target>...)
# Without QUARN_BUILD_BENCH it only tells the layer check what the program links.
function(quarn_add_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINK" ${ARGN})
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  quarn_layer_unit(${name} KIND program FOLDERS ${folder} LINKS ${ARG_LINK})
  if(NOT QUARN_BUILD_BENCH)
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE quarn_options ${ARG_LINK} benchmark::benchmark
                                        benchmark::benchmark_main)
endfunction()

# Adds every folder below <root> that holds a CMakeLists.txt of its own.
function(quarn_add_child_folders root)
  file(GLOB_RECURSE lists CONFIGURE_DEPENDS ${root}/*/CMakeLists.txt)
  list(SORT lists)
  foreach(list_file IN LISTS lists)
    get_filename_component(dir ${list_file} DIRECTORY)
    add_subdirectory(${dir})
  endforeach()
endfunction()
