# The sanitizer build: every target compiled and linked with AddressSanitizer
# and UndefinedBehaviorSanitizer (scripts/test.sh builds it into build-asan).
# Undefined behaviour stops the program there, as an address error does.
option(QUARVEL_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(QUARVEL_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# quarvel_library(NAME [LINKS targets...])
# A static library of every .cpp, .h and .ui file directly in the calling folder
# (main.cpp excepted), with the project root on the include path.
function(quarvel_library name)
  cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/*.h
    ${CMAKE_CURRENT_SOURCE_DIR}/*.ui
    ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  set(compiled ${sources})
  list(FILTER compiled INCLUDE REGEX "\\.cpp$")
  if(compiled)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_LINKS})
    set_target_properties(${name} PROPERTIES AUTOUIC_SEARCH_PATHS ${CMAKE_CURRENT_SOURCE_DIR})
  else()
    # Nothing to compile yet: the folder's headers only.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_LINKS})
  endif()
endfunction()

# quarvel_test(NAME [LINKS targets...])
# One test program of every .cpp file in the calling folder, run under the
# offscreen platform with the shared test main (tests/support). QUARVEL_FIXTURES
# names the folder of the tests' fixture files.
function(quarvel_test name)
  cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/*.h
    ${CMAKE_CURRENT_SOURCE_DIR}/*.ui)
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE testsupport ${ARG_LINKS})
  # Fixture files kept with the tests (tests/fixtures), found from the source tree.
  target_compile_definitions(${name} PRIVATE QUARVEL_FIXTURES="${PROJECT_SOURCE_DIR}/tests/fixtures")
  # The sanitizer build's tests report leaks, except what the libraries
  # beneath the program keep until exit (tests/sanitizers).
  if(QUARVEL_SANITIZE)
    target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/sanitizers/Options.cpp)
    set_source_files_properties(${PROJECT_SOURCE_DIR}/tests/sanitizers/Options.cpp PROPERTIES
      COMPILE_DEFINITIONS QUARVEL_LSAN_SUPPRESSIONS="${PROJECT_SOURCE_DIR}/tests/sanitizers/lsan.supp")
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    # One variable only: the list would be split apart on its way to the
    # tests. The test main sets the time zone itself.
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
               TIMEOUT 600)
endfunction()

# Adds every subfolder of the calling folder that has a CMakeLists.txt.
function(quarvel_add_subfolders)
  file(GLOB children LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${child} AND EXISTS ${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()
