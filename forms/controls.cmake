# Writes a window class's controls header from its layouts, as a form compiler writes a
# form's declarations from its form file: one member for each control any edition's
# layout of the class gives, of the control's kind and under its name, in layout order,
# and their binding by name. A control that only some editions' layouts carry is bound
# as optional; one that two layouts give different kinds fails the build.
#
#   cmake -DCLASS=TForm2 -DOUTPUT=unit2_controls.h -DLAYOUTS=<layout>|<layout>... -P controls.cmake

include(${CMAKE_CURRENT_LIST_DIR}/../cmake/JsonObjects.cmake)
string(REPLACE "|" ";" LAYOUTS "${LAYOUTS}")
set(names)
foreach(layout IN LISTS LAYOUTS)
    file(READ ${layout} json)
    mailtrainer_json_objects(control "${json}" controls name kind)
    math(EXPR last "${control_COUNT} - 1")
    foreach(i RANGE ${last})
        set(name ${control_${i}_name})
        set(kind ${control_${i}_kind})
        if(DEFINED kind_${name} AND NOT kind_${name} STREQUAL kind)
            message(FATAL_ERROR "${layout}: ${name} is a ${kind}, but another layout of ${CLASS} makes it a ${kind_${name}}")
        endif()
        if(NOT DEFINED kind_${name})
            list(APPEND names ${name})
            set(kind_${name} ${kind})
        endif()
        list(APPEND in_${name} ${layout})
    endforeach()
endforeach()

list(LENGTH LAYOUTS layout_count)
set(members)
set(bindings)
foreach(name IN LISTS names)
    list(LENGTH in_${name} found)
    if(found EQUAL layout_count)
        string(APPEND members "    ${kind_${name}} *${name} = nullptr;\n")
        string(APPEND bindings "        cls.Member<F, ${kind_${name}}>(QStringLiteral(\"${name}\"), &F::${name});\n")
    else()
        set(editions)
        foreach(layout IN LISTS in_${name})
            get_filename_component(folder ${layout} DIRECTORY)
            get_filename_component(edition ${folder} NAME)
            list(APPEND editions ${edition})
        endforeach()
        list(JOIN editions ", " editions)
        string(APPEND members "    ${kind_${name}} *${name} = nullptr;  // in the ${editions} layout only\n")
        string(APPEND bindings
               "        cls.OptionalMember<F, ${kind_${name}}>(QStringLiteral(\"${name}\"), &F::${name});\n")
    endif()
endforeach()

set(sources)
foreach(layout IN LISTS LAYOUTS)
    get_filename_component(folder ${layout} DIRECTORY)
    get_filename_component(edition ${folder} NAME)
    get_filename_component(file ${layout} NAME)
    list(APPEND sources "layouts/${edition}/${file}")
endforeach()
list(JOIN sources "\n//   " sources)

file(WRITE ${OUTPUT} "#pragma once
// ${CLASS}'s controls as its layouts give them:
//   ${sources}
// Written by the build (forms/controls.cmake): change the layouts, not this file.

#include \"window/stepwindow.h\"

struct ${CLASS}Controls {
${members}
    // Each control bound to its member of the window class F by the name its layout gives.
    template <class F>
    static TFormClass Bind(TFormClass cls)
    {
${bindings}        return cls;
    }
};
")
