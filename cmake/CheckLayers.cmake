# cmake -DROOT=<repo> -DFOUNDATION=<folder;...> -DSTAMP=<file> -P CheckLayers.cmake
# Fails when an engine file includes a game header, or a foundation file includes a header
# outside the engine and the foundation. Quoted includes only: system headers are free.
set(problems "")

function(check_folder folder allowed_regex)
  file(GLOB_RECURSE files ${ROOT}/${folder}/*.h ${ROOT}/${folder}/*.cpp)
  foreach(file IN LISTS files)
    file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" header "${line}")
      if(NOT header MATCHES "/")
        continue()  # a header beside the including file
      endif()
      if(NOT header MATCHES "${allowed_regex}")
        file(RELATIVE_PATH rel ${ROOT} ${file})
        list(APPEND problems "${rel}: includes \"${header}\", above its layer")
      endif()
    endforeach()
  endforeach()
  set(problems ${problems} PARENT_SCOPE)
endfunction()

check_folder(engine "^engine/")
string(REPLACE ";" "|" foundation_alternatives "${FOUNDATION}")
foreach(folder IN LISTS FOUNDATION)
  check_folder(${folder} "^(engine/|(${foundation_alternatives})/)")
endforeach()

if(problems)
  list(JOIN problems "\n  " text)
  message(FATAL_ERROR "Upward includes:\n  ${text}")
endif()
file(WRITE ${STAMP} "ok\n")
