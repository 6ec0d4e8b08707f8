# The Windows packages (`cpack` in a Windows build; scripts/build-windows): a zip of the
# folder a teacher unpacks and starts from, and an installer made with NSIS, in Russian,
# with both editions in the Start menu under their Russian names, an uninstaller and a
# silent mode (/S) for a class's administrator.

# The Russian names the Start menu shows, the same as the desktop entries'; the guided
# entries start the launchers beside the programs (app/guidedlauncher.cpp).
function(mailtrainer_edition_name out edition)
    include(${PROJECT_SOURCE_DIR}/resources/editions/${edition}.cmake)
    set(${out} "${EDITION_NAME_RU}" PARENT_SCOPE)
endfunction()
mailtrainer_edition_name(wide_name wide)
mailtrainer_edition_name(compact_name compact)
include(${PROJECT_SOURCE_DIR}/resources/editions/guided.cmake)

set(CPACK_GENERATOR ZIP NSIS)
set(CPACK_PACKAGE_FILE_NAME ${PROJECT_NAME}-${PROJECT_VERSION}-windows-x64)
set(CPACK_PACKAGE_INSTALL_DIRECTORY ${PROJECT_NAME})
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY ${PROJECT_NAME})
set(CPACK_PACKAGE_EXECUTABLES mailtrainer "${wide_name}" mailtrainer-compact "${compact_name}"
    mailtrainer${GUIDED_EXE_SUFFIX} "${wide_name}${GUIDED_NAME_RU}"
    mailtrainer-compact${GUIDED_EXE_SUFFIX} "${compact_name}${GUIDED_NAME_RU}")

set(CPACK_NSIS_PACKAGE_NAME "${wide_name}")
set(CPACK_NSIS_DISPLAY_NAME "${wide_name}")
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
set(CPACK_NSIS_MUI_ICON ${PROJECT_SOURCE_DIR}/resources/mailtrainer.ico)
set(CPACK_NSIS_MUI_UNIICON ${PROJECT_SOURCE_DIR}/resources/mailtrainer.ico)
set(CPACK_NSIS_INSTALLED_ICON_NAME mailtrainer.exe)
set(CPACK_NSIS_URL_INFO_ABOUT "${MAILTRAINER_HOMEPAGE}")
set(CPACK_NSIS_MANIFEST_DPI_AWARE ON)
# The welcome and finish pages' titles name the program: in Russian they take three lines.
set(CPACK_NSIS_WELCOME_TITLE_3LINES ON)
set(CPACK_NSIS_FINISH_TITLE_3LINES ON)
set(CPACK_NSIS_COMPRESSOR "/SOLID lzma")
# The installer is named apart from the zip: mailtrainer-<version>-windows-x64-setup.exe.
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/CPackWindowsNames.cmake)

# CPack's own installer script, in Russian alone: a Unicode installer, the Russian pages,
# and the few words it writes itself. Made from the template of the CMake that builds, so
# that a CMake whose template changed stops here rather than packing English.
set(template_in ${CMAKE_ROOT}/Modules/Internal/CPack/NSIS.template.in)
file(READ ${template_in} template)
function(mailtrainer_nsis_replace what with)
    string(FIND "${template}" "${what}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "${template_in} no longer holds «${what}»: the Russian installer "
                            "script needs a look at cmake/PackagingWindows.cmake")
    endif()
    string(REPLACE "${what}" "${with}" template "${template}")
    set(template "${template}" PARENT_SCOPE)
endfunction()
string(REGEX MATCH "(  !insertmacro MUI_LANGUAGE \"[A-Za-z]+\"[^\n]*\n)+" languages "${template}")
mailtrainer_nsis_replace("${languages}" "  !insertmacro MUI_LANGUAGE \"Russian\"\n")
# First thing in the script, after the byte-order mark by which makensis reads it as UTF-8.
mailtrainer_nsis_replace("; CPack install script" "Unicode true\n; CPack install script")
mailtrainer_nsis_replace("\\Uninstall.lnk" "\\Удалить тренажёр.lnk")
# The page that offers to change PATH: the programs are started from the Start menu.
mailtrainer_nsis_replace("  Page custom InstallOptionsPage\n" "")
set(nsis_templates ${CMAKE_BINARY_DIR}/packaging/nsis)
file(WRITE ${nsis_templates}/NSIS.template.in "${template}")
list(APPEND CMAKE_MODULE_PATH ${nsis_templates})
