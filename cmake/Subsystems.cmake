# Each folder is a static library with a CMakeLists.txt of its own; folders
# that are not there yet are simply skipped, so the tree builds at every step.
set(MOSAIKUM_FOLDERS
  platform/core platform/graphics platform/messages platform/forms
  platform/shell platform/winsock
  resources pixtools pdf gif socket smtp http mailer
  gallery/controls gallery
  apps)

foreach(folder IN LISTS MOSAIKUM_FOLDERS)
  if(EXISTS ${CMAKE_SOURCE_DIR}/${folder}/CMakeLists.txt)
    add_subdirectory(${folder})
  endif()
endforeach()

if(MOSAIKUM_TESTS)
  enable_testing()
  include(cmake/Testing.cmake)
  file(GLOB test_folders LIST_DIRECTORIES true ${CMAKE_SOURCE_DIR}/tests/*)
  foreach(dir IN LISTS test_folders)
    if(IS_DIRECTORY ${dir} AND EXISTS ${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endif()

if(MOSAIKUM_BENCH AND EXISTS ${CMAKE_SOURCE_DIR}/bench/CMakeLists.txt)
  add_subdirectory(bench)
endif()
