# Every project target gets these through quarn_target_defaults(); warnings are errors.
add_library(quarn_options INTERFACE)
target_compile_options(quarn_options INTERFACE
  -Wall -Wextra -Wpedantic -Werror
  -Wno-missing-field-initializers)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  # HACK: GCC 12 reports -Wrestrict inside libstdc++'s std::string at -O2 and above
  # (gcc.gnu.org/bugzilla/show_bug.cgi?id=105329); the warning is a compiler fault, not ours.
  target_compile_options(quarn_options INTERFACE -Wno-restrict)
endif()
target_include_directories(quarn_options INTERFACE ${PROJECT_SOURCE_DIR})
target_compile_definitions(quarn_options INTERFACE
  QUARN_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
  QUARN_VERSION_TEXT="${PROJECT_VERSION}")

if(QUARN_SANITIZE)
  target_compile_options(quarn_options INTERFACE
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(quarn_options INTERFACE -fsanitize=address,undefined)
  # Assertions stay on in the test build even though it is optimised a little.
  target_compile_options(quarn_options INTERFACE -UNDEBUG)
endif()
