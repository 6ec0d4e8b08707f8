# Reads the objects of one array in a JSON text, for the build's own data files (the
# picture list, the layouts' controls), with nothing newer than CMake 3.18 has: its
# string(JSON) came with 3.19, and the bundle for older systems configures with 3.18.
#
#   mailtrainer_json_objects(<prefix> <json> <array> <field>...)
#
# The array is the first one named <array>; each of its elements must be an object with
# no object or array of objects inside. Sets <prefix>_COUNT and, for each element i from 0,
# <prefix>_<i>_<field> to the field's text, or leaves it unset where the object has none;
# a field's name becomes a C identifier there ("double size": <prefix>_<i>_double_size).
# A text that breaks these rules stops the configuration, naming the array.

function(mailtrainer_json_objects prefix json array)
    set(space "[ \t\r\n]*")
    string(REGEX MATCH "\"${array}\"${space}:${space}\\[" opening "${json}")
    if(NOT opening)
        message(FATAL_ERROR "JSON: no array \"${array}\"")
    endif()
    string(FIND "${json}" "${opening}" at)
    string(LENGTH "${opening}" length)
    math(EXPR at "${at} + ${length}")
    string(SUBSTRING "${json}" ${at} -1 rest)
    set(count 0)
    set(more TRUE)
    while(more)
        string(REGEX MATCH "^[ \t\r\n,]*(\\{[^{}]*\\})" element "${rest}")
        if(NOT element)
            break()
        endif()
        set(object "${CMAKE_MATCH_1}")
        foreach(field IN LISTS ARGN)
            if(object MATCHES "\"${field}\"${space}:${space}\"([^\"]*)\"")
                string(MAKE_C_IDENTIFIER "${field}" name)
                set(${prefix}_${count}_${name} "${CMAKE_MATCH_1}" PARENT_SCOPE)
            endif()
        endforeach()
        math(EXPR count "${count} + 1")
        string(LENGTH "${element}" length)
        string(SUBSTRING "${rest}" ${length} -1 rest)
    endwhile()
    if(NOT rest MATCHES "^${space}\\]")
        message(FATAL_ERROR "JSON: element ${count} of \"${array}\" is not an object of plain fields")
    endif()
    set(${prefix}_COUNT ${count} PARENT_SCOPE)
endfunction()
