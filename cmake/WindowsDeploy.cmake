# What a Windows folder of the programs needs beside them: every DLL they import that
# Windows itself does not bring (Qt's, TurboJPEG's, the compiler's run time) and Qt's
# platform plugin, which Qt loads at run time out of the import tables' sight. The DLLs
# are found by reading the executables (file(GET_RUNTIME_DEPENDENCIES); MinGW's objdump
# in a cross build), so nothing outside this file lists them; installing fails when the
# folder would still lack one.

# Where the compiler keeps its own run-time DLLs and Windows' import libraries.
function(mailtrainer_compiler_file_dir out file)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${file}
                    OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
    if(NOT failed AND IS_ABSOLUTE "${path}" AND EXISTS "${path}")
        get_filename_component(dir "${path}" DIRECTORY)
        get_filename_component(dir "${dir}" REALPATH)
        set(${out} ${dir} PARENT_SCOPE)
    else()
        set(${out} "" PARENT_SCOPE)
    endif()
endfunction()

# The folders the DLLs the programs import come from: Qt's, TurboJPEG's and, with MinGW,
# the compiler's run time. Sets system_libs_out to where MinGW keeps Windows' import
# libraries (empty with other compilers).
function(mailtrainer_windows_dll_dirs out system_libs_out)
    set(dirs ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS})
    get_target_property(turbojpeg_type ${turbojpeg_target} TYPE)
    if(turbojpeg_target AND NOT turbojpeg_type STREQUAL "INTERFACE_LIBRARY")
        get_target_property(turbojpeg_dll ${turbojpeg_target} IMPORTED_LOCATION_RELEASE)
        if(NOT turbojpeg_dll)
            get_target_property(turbojpeg_dll ${turbojpeg_target} IMPORTED_LOCATION)
        endif()
        get_filename_component(turbojpeg_dir "${turbojpeg_dll}" DIRECTORY)
        list(APPEND dirs ${turbojpeg_dir})
    elseif(TURBOJPEG_PREFIX)
        list(APPEND dirs ${TURBOJPEG_PREFIX}/bin)
    endif()
    if(NOT CMAKE_CROSSCOMPILING)
        get_filename_component(compiler_dir ${CMAKE_CXX_COMPILER} DIRECTORY)
        list(APPEND dirs ${compiler_dir})
    endif()
    set(system_libs "")
    if(MINGW)
        foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
            mailtrainer_compiler_file_dir(dir ${dll})
            list(APPEND dirs ${dir})
        endforeach()
        mailtrainer_compiler_file_dir(system_libs libkernel32.a)
    endif()
    list(REMOVE_DUPLICATES dirs)
    set(${out} ${dirs} PARENT_SCOPE)
    set(${system_libs_out} ${system_libs} PARENT_SCOPE)
endfunction()

# Installs, after the programs, what they need into the folder they went to.
function(mailtrainer_deploy_windows_runtime)
    set(executables)
    foreach(target ${ARGN})
        list(APPEND executables "$<TARGET_FILE_NAME:${target}>")
    endforeach()
    mailtrainer_windows_dll_dirs(dirs system_libs)

    set(tool "")
    if(CMAKE_CROSSCOMPILING)
        if(NOT CMAKE_OBJDUMP)
            message(FATAL_ERROR "A cross build for Windows needs MinGW's objdump to find the DLLs "
                                "the programs import: set CMAKE_OBJDUMP (the toolchain file does)")
        endif()
        set(tool ${CMAKE_OBJDUMP})
    endif()
    install(CODE "
        set(MAILTRAINER_DEPLOY_DIR \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
        set(MAILTRAINER_DEPLOY_EXECUTABLES \"${executables}\")
        set(MAILTRAINER_DEPLOY_PLATFORM_PLUGIN \"$<TARGET_FILE:Qt6::QWindowsIntegrationPlugin>\")
        set(MAILTRAINER_DEPLOY_SEARCH_DIRS \"${dirs}\")
        set(MAILTRAINER_DEPLOY_SYSTEM_LIBS \"${system_libs}\")
        set(MAILTRAINER_DEPLOY_OBJDUMP \"${tool}\")
        set(MAILTRAINER_DEPLOY_STRIP \"${CMAKE_STRIP}\")
        include(\"${CMAKE_CURRENT_FUNCTION_LIST_DIR}/deploy-windows-runtime.cmake\")")
    # Their licences, where the cross build keeps them beside the libraries.
    if(MAILTRAINER_WINDOWS_PREFIX AND EXISTS ${MAILTRAINER_WINDOWS_PREFIX}/licences)
        install(DIRECTORY ${MAILTRAINER_WINDOWS_PREFIX}/licences/ DESTINATION ${CMAKE_INSTALL_DOCDIR})
    endif()
endfunction()
