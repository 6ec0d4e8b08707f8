# Run by `cmake --install` (cmake/WindowsDeploy.cmake sets the MAILTRAINER_DEPLOY_*
# variables): copies the DLLs the installed programs import, and Qt's platform plugin,
# into their folder, then checks that every DLL any file there imports is in the folder
# or is Windows' own.
cmake_policy(VERSION 3.25)
set(folder "$ENV{DESTDIR}${MAILTRAINER_DEPLOY_DIR}")
set(executables)
foreach(name ${MAILTRAINER_DEPLOY_EXECUTABLES})
    list(APPEND executables "${folder}/${name}")
endforeach()
set(search_dirs ${MAILTRAINER_DEPLOY_SEARCH_DIRS})
list(REMOVE_DUPLICATES search_dirs)

if(MAILTRAINER_DEPLOY_OBJDUMP)
    # Reading Windows executables on another system.
    set(CMAKE_GET_RUNTIME_DEPENDENCIES_PLATFORM windows+pe)
    set(CMAKE_GET_RUNTIME_DEPENDENCIES_TOOL objdump)
    set(CMAKE_GET_RUNTIME_DEPENDENCIES_COMMAND ${MAILTRAINER_DEPLOY_OBJDUMP})
endif()

# Windows finds DLLs whatever the case of their names; CMake asks for them in lower case,
# which a case-sensitive file system answers only for DLLs named so. dll_<lower-case name>
# is where each DLL of the given folders lies.
macro(mailtrainer_index_dlls)
    foreach(dir ${ARGN})
        file(GLOB dlls "${dir}/*.dll" "${dir}/*.DLL")
        foreach(dll ${dlls})
            get_filename_component(name "${dll}" NAME)
            string(TOLOWER "${name}" name)
            if(NOT DEFINED "dll_${name}")
                set("dll_${name}" "${dll}")
            endif()
        endforeach()
    endforeach()
endmacro()

# What the given executables and DLLs import, all the way down, Windows' own DLLs left
# out: found (paths) and missing (names). A DLL no folder has is Windows' own when it
# lies in System32 (a Windows host) or when MinGW has an import library for it (a cross
# build, where there is no System32).
function(mailtrainer_imports found_out missing_out)
    cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "EXECUTABLES;MODULES;DIRECTORIES")
    mailtrainer_index_dlls(${arg_DIRECTORIES})
    set(found)
    set(missing)
    set(executables ${arg_EXECUTABLES})
    set(modules ${arg_MODULES})
    while(executables OR modules)
        file(GET_RUNTIME_DEPENDENCIES
             EXECUTABLES ${executables}
             MODULES ${modules}
             DIRECTORIES ${arg_DIRECTORIES}
             RESOLVED_DEPENDENCIES_VAR resolved
             UNRESOLVED_DEPENDENCIES_VAR unresolved
             PRE_EXCLUDE_REGEXES "^[Aa][Pp][Ii]-[Mm][Ss]-" "^[Ee][Xx][Tt]-[Mm][Ss]-"
             POST_EXCLUDE_REGEXES "[/\\\\][Ss][Yy][Ss][Tt][Ee][Mm]32[/\\\\]")
        set(executables)
        set(modules)
        list(APPEND found ${resolved})
        foreach(dll ${unresolved})
            string(TOLOWER "${dll}" name)
            string(REGEX REPLACE "\\.dll$" "" stem "${name}")
            if(DEFINED "dll_${name}")
                if(NOT "${dll_${name}}" IN_LIST found)
                    list(APPEND found "${dll_${name}}")
                    list(APPEND modules "${dll_${name}}")
                endif()
            elseif(NOT (MAILTRAINER_DEPLOY_SYSTEM_LIBS AND EXISTS "${MAILTRAINER_DEPLOY_SYSTEM_LIBS}/lib${stem}.a"))
                list(APPEND missing ${dll})
            endif()
        endforeach()
    endwhile()
    list(REMOVE_DUPLICATES found)
    list(REMOVE_DUPLICATES missing)
    set(${found_out} ${found} PARENT_SCOPE)
    set(${missing_out} ${missing} PARENT_SCOPE)
endfunction()

file(INSTALL "${MAILTRAINER_DEPLOY_PLATFORM_PLUGIN}" DESTINATION "${folder}/platforms")
get_filename_component(plugin_name "${MAILTRAINER_DEPLOY_PLATFORM_PLUGIN}" NAME)
set(plugin "${folder}/platforms/${plugin_name}")

mailtrainer_imports(found missing EXECUTABLES ${executables} MODULES ${plugin} DIRECTORIES ${search_dirs})
if(missing)
    list(JOIN missing ", " missing)
    list(JOIN search_dirs ", " dirs)
    message(FATAL_ERROR "The programs in ${folder} import ${missing}, found in none of: ${dirs}")
endif()
set(copied "${plugin}")
foreach(dll ${found})
    get_filename_component(name "${dll}" NAME)
    file(INSTALL "${dll}" DESTINATION "${folder}" FOLLOW_SYMLINK_CHAIN)
    list(APPEND copied "${folder}/${name}")
endforeach()
if(CMAKE_INSTALL_DO_STRIP AND MAILTRAINER_DEPLOY_STRIP)
    foreach(file ${copied})
        execute_process(COMMAND ${MAILTRAINER_DEPLOY_STRIP} --strip-unneeded "${file}" COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
endif()

# The folder as it will be copied: every file in it finds what it imports in it alone.
file(GLOB dlls "${folder}/*.dll" "${folder}/platforms/*.dll")
mailtrainer_imports(found missing EXECUTABLES ${executables} MODULES ${dlls} DIRECTORIES "${folder}")
foreach(dll ${found})
    get_filename_component(dir "${dll}" DIRECTORY)
    if(NOT dir STREQUAL folder)
        list(APPEND missing "${dll}")
    endif()
endforeach()
if(missing)
    list(JOIN missing ", " missing)
    message(FATAL_ERROR "${folder} is not whole: its programs and DLLs import ${missing}, which it lacks")
endif()
message(STATUS "Every DLL the programs in ${folder} import is there or is Windows' own")
