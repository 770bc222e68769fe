# Installs the build in BUILD_DIR into PREFIX (emptied first) and checks what
# a desktop needs there: the program, the desktop entry valid by
# desktop-file-validate (VALIDATE) with its Japanese name, comment, category
# and the installed program as its command, and the icon the entry names.
if(NOT VALIDATE)
  message(FATAL_ERROR "desktop-file-validate not found: install the package desktop-file-utils "
                      "(bash scripts/setup.sh tests)")
endif()
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc}):\n${out}")
endif()

set(program "${PREFIX}/bin/quarvel")
set(entry "${PREFIX}/share/applications/quarvel.desktop")
set(icon "${PREFIX}/share/icons/hicolor/scalable/apps/quarvel.svg")
foreach(file "${program}" "${entry}" "${icon}")
  if(NOT EXISTS "${file}")
    message(FATAL_ERROR "not installed: ${file}\n${out}")
  endif()
endforeach()
execute_process(COMMAND test -x "${program}" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "not executable: ${program}")
endif()

# Errors, warnings and hints alike fail the test.
execute_process(COMMAND "${VALIDATE}" "${entry}" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0 OR NOT out STREQUAL "")
  message(FATAL_ERROR "desktop-file-validate ${entry} (${rc}):\n${out}")
endif()

file(READ "${entry}" text)
foreach(expected
    "Type=Application"
    "Name=見積書作成プログラム"
    "Comment=見積書・請求書・支払書・契約書・請書・納品書を作成し、保存、検索、印刷、バックアップします"
    "Exec=\"${program}\""
    "Icon=quarvel"
    "Terminal=false"
    "Categories=Office;")
  string(FIND "\n${text}" "\n${expected}\n" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${entry} lacks the line ${expected}:\n${text}")
  endif()
endforeach()
message(STATUS "installed into ${PREFIX}; ${entry} is valid")
