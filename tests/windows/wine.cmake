# The Windows build under Wine on a private X desktop (tests/desktop/desktop.py): both
# editions walked from the zip and compared with the Linux build's steps, and the
# installer run silently, the installed program walked, the uninstaller run. Then the
# resources inside the programs. The zip
# and the installer are scripts/build-windows's; the Linux build is scripts/build's.
find_program(WINE_TESTS_PYTHON3 NAMES python3 HINTS /usr/bin NO_CMAKE_FIND_ROOT_PATH)
set(MAILTRAINER_LINUX_BIN ${PROJECT_SOURCE_DIR}/build/bin
    CACHE PATH "The Linux build's executables, whose steps the Windows build's are compared with")

# What Windows reports of the windows on screen, for the tests to read a step's place from.
add_executable(winrect ${CMAKE_CURRENT_LIST_DIR}/winrect.cpp)
target_link_options(winrect PRIVATE -static)

set(packages ${CMAKE_BINARY_DIR}/${PROJECT_NAME}-${PROJECT_VERSION}-windows-x64)
function(wine_test name)
    add_test(NAME wine_${name}
             COMMAND ${WINE_TESTS_PYTHON3} ${CMAKE_CURRENT_LIST_DIR}/wine_tests.py
                     --winrect $<TARGET_FILE:winrect> --linux-bin ${MAILTRAINER_LINUX_BIN}
                     --zip ${packages}.zip --shots ${CMAKE_BINARY_DIR}/wine-shots ${ARGN})
    set_tests_properties(wine_${name} PROPERTIES LABELS "desktop;wine" TIMEOUT 900
                         ENVIRONMENT "MAILTRAINER_LAYOUTS=${MAILTRAINER_LINUX_BIN}/../layouts")
endfunction()

wine_test(walk_wide walk wide)
wine_test(walk_compact walk compact)
# Each edition given --guided as a struggling learner walks it, then --speak, which this
# build cannot speak: the band says so and the walk goes the same.
wine_test(guided_wide guided wide)
wine_test(guided_compact guided compact)
# Each edition started guided from the unpacked zip, through its launcher; and each
# launcher beside a program that tells what it was given.
add_executable(commandprobe ${CMAKE_CURRENT_LIST_DIR}/commandprobe.cpp)
target_link_options(commandprobe PRIVATE -static -municode)
wine_test(launchers launchers --probe $<TARGET_FILE:commandprobe>)
mailtrainer_edition_name(wide_name wide)
mailtrainer_edition_name(compact_name compact)
include(${PROJECT_SOURCE_DIR}/resources/editions/guided.cmake)
wine_test(installer install --setup ${packages}-setup.exe --menu-folder "${wide_name}"
          --entry "${wide_name}=mailtrainer.exe" --entry "${compact_name}=mailtrainer-compact.exe"
          --entry "${wide_name}${GUIDED_NAME_RU}=mailtrainer${GUIDED_EXE_SUFFIX}.exe"
          --entry "${compact_name}${GUIDED_NAME_RU}=mailtrainer-compact${GUIDED_EXE_SUFFIX}.exe")

# MAINICON, the manifest and the version inside the programs themselves.
get_property(rc_files GLOBAL PROPERTY MAILTRAINER_RC_FILES)
add_test(NAME windows_program_resources
         COMMAND ${WINE_TESTS_PYTHON3} ${CMAKE_CURRENT_LIST_DIR}/check_resources.py
                 --programs $<TARGET_FILE_DIR:mailtrainer> --ico ${PROJECT_SOURCE_DIR}/resources/mailtrainer.ico
                 --version ${PROJECT_VERSION} ${rc_files})
set_tests_properties(windows_program_resources PROPERTIES LABELS windows)
