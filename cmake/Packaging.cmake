# What goes beside the programs when they are installed, and the Debian package
# (`cpack -G DEB`, `make package`).

# A licence text as the body of a Debian copyright field: each line indented by one space,
# empty lines written as " .".
function(mailtrainer_dep5_body out text)
    string(REPLACE "\r" "" text "${text}")
    string(STRIP "${text}" text)
    string(REGEX REPLACE "[ \t]+\n" "\n" text "${text}")
    string(REPLACE "\n" "\n " text " ${text}")
    # Twice: neighbouring empty lines share their newline.
    string(REPLACE "\n \n" "\n .\n" text "${text}")
    string(REPLACE "\n \n" "\n .\n" text "${text}")
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Files built into the programs from resources/ (fonts, translations) keep the licences
# that lie beside them as resources/<folder>/LICENSE*.
file(GLOB MAILTRAINER_EMBEDDED_LICENCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/resources/*/LICENSE*)

# Their stanzas for the copyright file. A licence file that is itself in the
# machine-readable format gives its own stanzas, less its header and the ones about
# another distribution's packaging (debian/*); a plain licence text becomes one stanza.
function(mailtrainer_embedded_stanzas out)
    set(stanzas "")
    foreach(licence IN LISTS MAILTRAINER_EMBEDDED_LICENCES)
        get_filename_component(dir ${licence} DIRECTORY)
        get_filename_component(folder ${dir} NAME)
        get_filename_component(name ${licence} NAME)
        # One licence in a folder covers all of it; several each cover the files named
        # like them (LICENSE.Inter: Inter*).
        file(GLOB neighbours ${dir}/LICENSE*)
        list(LENGTH neighbours count)
        if(count EQUAL 1)
            set(files "resources/${folder}/*")
        else()
            string(REGEX REPLACE "^LICENSE[.-]?" "" stem "${name}")
            set(files "resources/${folder}/${stem}*")
        endif()

        file(READ ${licence} text)
        string(REPLACE "\r" "" text "${text}")
        if(text MATCHES "^Format: [^\n]*copyright-format")
            string(REGEX REPLACE "^Format:[^\n]*(\n[^\n]+)*\n\n+" "" text "${text}")
            string(REGEX REPLACE "(^|\n)Files: debian/[^\n]*(\n[^\n]+)*" "" text "${text}")
            string(REGEX REPLACE "(^|\n)Files: \\*\n" "\\1Files: ${files}\n" text "${text}")
            string(REGEX REPLACE "\n\n\n+" "\n\n" text "${text}")
            string(STRIP "${text}" text)
            string(APPEND stanzas "\n${text}\n")
            continue()
        endif()
        if(text MATCHES "SIL OPEN FONT LICENSE")
            set(licence_name "OFL-1.1")
        elseif(text MATCHES "GNU GENERAL PUBLIC LICENSE")
            set(licence_name "GPL")
        else()
            set(licence_name "other-${name}")
        endif()
        string(REGEX MATCHALL "[^\n]*[Cc]opyright \\([Cc]\\)[^\n]*" holders "${text}")
        list(TRANSFORM holders STRIP)
        list(JOIN holders "\n " holders)
        if(NOT holders)
            set(holders "see the licence below")
        endif()
        mailtrainer_dep5_body(body "${text}")
        string(APPEND stanzas "\nFiles: ${files}\nCopyright: ${holders}\nLicense: ${licence_name}\n${body}\n")
    endforeach()
    set(${out} "${stanzas}" PARENT_SCOPE)
endfunction()

if(WIN32 OR APPLE)
    install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
    foreach(licence IN LISTS MAILTRAINER_EMBEDDED_LICENCES)
        get_filename_component(dir ${licence} DIRECTORY)
        get_filename_component(folder ${dir} NAME)
        install(FILES ${licence} DESTINATION ${CMAKE_INSTALL_DOCDIR}/${folder})
    endforeach()
else()
    set(doc ${CMAKE_BINARY_DIR}/packaging)
    file(READ ${PROJECT_SOURCE_DIR}/LICENSE mit)
    string(REGEX REPLACE "^MIT License[\n]+" "" mit "${mit}")
    mailtrainer_dep5_body(MAILTRAINER_LICENSE_TEXT "${mit}")
    mailtrainer_embedded_stanzas(MAILTRAINER_EMBEDDED_STANZAS)
    configure_file(packaging/copyright.in ${doc}/copyright @ONLY)

    execute_process(COMMAND date -u -R -d "${MAILTRAINER_RELEASE_DATE} 12:00"
                    OUTPUT_VARIABLE MAILTRAINER_RELEASE_DATE_RFC2822
                    OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "date could not read the release date ${MAILTRAINER_RELEASE_DATE}: ${failed}")
    endif()
    configure_file(packaging/changelog.in ${doc}/changelog @ONLY)
    add_custom_command(OUTPUT ${doc}/changelog.gz
                       COMMAND gzip -9nc changelog > changelog.gz
                       DEPENDS ${doc}/changelog WORKING_DIRECTORY ${doc} VERBATIM)
    add_custom_target(mailtrainer_changelog ALL DEPENDS ${doc}/changelog.gz)
    install(FILES ${doc}/copyright ${doc}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()

set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VENDOR "${MAILTRAINER_DEVELOPER}")
set(CPACK_PACKAGE_CONTACT "${MAILTRAINER_MAINTAINER}")
set(CPACK_PACKAGE_HOMEPAGE_URL "${MAILTRAINER_HOMEPAGE}")
include(${PROJECT_SOURCE_DIR}/packaging/description.cmake)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${MAILTRAINER_SUMMARY_EN}")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/" "/build[^/]*/")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt loads its platform plugin at run time, out of shlibdeps' sight; until fonts are built
# in, the Liberation faces stand in for the ones the layouts were measured with.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
if(NOT EXISTS ${PROJECT_SOURCE_DIR}/resources/fonts)
    string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", fonts-liberation2 | fonts-liberation")
endif()
# Spoken prompts need Qt's speech-dispatcher engine, loaded at run time like the platform
# plugin, and the service with a Russian voice; without them the trainer runs as it is and
# says once that prompts cannot be spoken.
if(MAILTRAINER_SPEECH)
    set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-speech-speechd-plugin, speech-dispatcher, speech-dispatcher-espeak-ng")
endif()
# CPack puts the summary above it as the synopsis.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "${MAILTRAINER_DESCRIPTION_EN}")

if(WIN32)
    include(${CMAKE_CURRENT_LIST_DIR}/PackagingWindows.cmake)
endif()
include(CPack)
