# The sanitizer build: every target compiled and linked with AddressSanitizer
# and UndefinedBehaviorSanitizer (scripts/test.sh builds it into build-asan).
# Undefined behaviour stops the program there, as an address error does.
option(QUARVEL_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(QUARVEL_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# The .cpp, .h, .ui and .qrc files directly in the calling folder, main.cpp
# excepted, into the variable `out`.
function(quarvel_folder_sources out)
  file(GLOB sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/*.h
    ${CMAKE_CURRENT_SOURCE_DIR}/*.ui
    ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# Stops configuring when one of `sources` includes a header of Qt Widgets (a
# header of the QtWidgets folder, by its bare name or under QtWidgets/), a
# generated ui_*.h, a header of the forms layer (platform/forms/) or a header
# of a screen folder. A second argument, when given, replaces the advice of
# the message.
function(quarvel_check_no_widgets sources)
  if(ARGC GREATER 1)
    set(advice "${ARGV1}")
  else()
    set(advice "this folder holds no window and no screen; the screens' side holds what needs one")
  endif()
  get_target_property(qtIncludes Qt6::Widgets INTERFACE_INCLUDE_DIRECTORIES)
  set(widgetHeaders "")
  foreach(dir ${qtIncludes})
    if(dir MATCHES "QtWidgets$" AND IS_DIRECTORY "${dir}")
      file(GLOB names RELATIVE "${dir}" "${dir}/Q*")
      list(FILTER names EXCLUDE REGEX "\\.")
      list(APPEND widgetHeaders ${names})
    endif()
  endforeach()
  foreach(file ${sources})
    file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
    foreach(line ${includes})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]*)[\">].*$" "\\1" header "${line}")
      set(widget OFF)
      if(header MATCHES "^QtWidgets/" OR header MATCHES "^ui_" OR header MATCHES "^platform/forms/"
         OR header MATCHES "^(shell|masters|entry|view|search|backup)/")
        set(widget ON)
      elseif(header IN_LIST widgetHeaders)
        set(widget ON)
      endif()
      if(widget)
        message(FATAL_ERROR "${file} includes ${header}: ${advice} (see docs/maintaining.md)")
      endif()
    endforeach()
  endforeach()
endfunction()

# Stops configuring when the library `name`, linking `links`, would link the
# forms layer (platform_forms) or the screens, directly or through a library
# it links. The libraries linked are made before the folders that link them.
function(quarvel_check_no_forms_link name links)
  set(pending ${links})
  set(seen "")
  while(pending)
    list(POP_FRONT pending lib)
    if(lib IN_LIST seen OR NOT TARGET ${lib})
      continue()
    endif()
    list(APPEND seen ${lib})
    if(lib STREQUAL "platform_forms" OR lib STREQUAL "screens")
      message(FATAL_ERROR "${name} links ${lib}: this folder holds no window and no screen; "
                          "the screens hand in what reaches the user (see docs/maintaining.md)")
    endif()
    get_target_property(aliased ${lib} ALIASED_TARGET)
    if(aliased)
      list(APPEND pending ${aliased})
    endif()
    get_target_property(more ${lib} INTERFACE_LINK_LIBRARIES)
    if(more)
      list(APPEND pending ${more})
    endif()
  endwhile()
endfunction()

# Stops configuring when a source file under the calling folder names the
# program (the project's name, in any case): main gives the platform the
# program's identity (vb::SetProgramIdentity), and nothing beneath it is
# written for one program only.
function(quarvel_check_names_no_program)
  file(GLOB_RECURSE sources ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  string(TOUPPER "${PROJECT_NAME}" upper)
  string(TOLOWER "${PROJECT_NAME}" lower)
  string(LENGTH "${PROJECT_NAME}" length)
  set(anyCase "")
  math(EXPR last "${length} - 1")
  foreach(i RANGE ${last})
    string(SUBSTRING "${upper}" ${i} 1 u)
    string(SUBSTRING "${lower}" ${i} 1 l)
    string(APPEND anyCase "[${u}${l}]")
  endforeach()
  foreach(file ${sources})
    file(STRINGS ${file} lines ENCODING UTF-8 REGEX "${anyCase}")
    if(lines)
      list(GET lines 0 line)
      message(FATAL_ERROR "${file} names the program: \"${line}\"; the platform takes the program's "
                          "identity from vb::Identity() (see docs/maintaining.md)")
    endif()
  endforeach()
endfunction()

# quarvel_library(NAME [NO_WIDGETS] [LINKS targets...])
# A static library of the calling folder's files, with the project root on the
# include path. For code that needs no screen: it never includes a screen's
# header, so the screens, the tests and the benchmarks can all stand on it.
# NO_WIDGETS: configuring stops when a file of the folder includes a widget
# header, a header of the forms layer or a screen's header, or when the
# library would link the forms layer or the screens.
function(quarvel_library name)
  cmake_parse_arguments(ARG "NO_WIDGETS" "" "LINKS" ${ARGN})
  quarvel_folder_sources(sources)
  if(ARG_NO_WIDGETS)
    quarvel_check_no_widgets("${sources}")
    quarvel_check_no_forms_link(${name} "${ARG_LINKS}")
  endif()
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

# quarvel_screens(NAME [LINKS targets...])
# The screens (forms) of the calling folder: an object library whose objects
# all go into the one static library `screens` (made by the top CMakeLists.txt
# before the screen folders). Screens of different folders call each other
# freely (the menu opens every screen, the search screen and the entry screen
# hand over to each other, the entry screen opens the masters and pick lists)
# and the linker resolves those calls inside that one library, so no cycle of
# libraries can arise. LINKS are the libraries below the screens that the
# folder uses. The folder's generated ui_*.h stay private to it: a form's
# header declares Ui::<Form> and only its .cpp includes ui_<Form>.h.
function(quarvel_screens name)
  cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
  quarvel_folder_sources(sources)
  foreach(file ${sources})
    if(file MATCHES "\\.h$")
      file(STRINGS ${file} uiIncludes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]ui_")
      if(uiIncludes)
        message(FATAL_ERROR "${file} includes a generated ui_*.h; declare the Ui class "
                            "instead and include it in the form's .cpp (see docs/maintaining.md)")
      endif()
    endif()
  endforeach()
  add_library(${name} OBJECT ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_LINKS})
  set_target_properties(${name} PROPERTIES AUTOUIC_SEARCH_PATHS ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(screens PUBLIC ${name})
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
