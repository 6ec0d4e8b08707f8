# libjpeg-turbo's TurboJPEG API: through the CMake package libjpeg-turbo installs (vcpkg,
# MSYS2, Debian and Ubuntu ship it; Debian's and Ubuntu's also need libjpeg-dev, whose
# static library it names), through pkg-config where a system has only that.
# Either way the result is the target TurboJPEG::TurboJPEG the toolkit layer links.
find_package(libjpeg-turbo 2.0 CONFIG QUIET)
if(TARGET libjpeg-turbo::turbojpeg)
    set(turbojpeg_target libjpeg-turbo::turbojpeg)
elseif(TARGET libjpeg-turbo::turbojpeg-static)
    set(turbojpeg_target libjpeg-turbo::turbojpeg-static)
endif()

if(turbojpeg_target)
    message(STATUS "TurboJPEG: ${turbojpeg_target} from ${libjpeg-turbo_DIR}")
else()
    find_package(PkgConfig REQUIRED)
    pkg_check_modules(TURBOJPEG REQUIRED IMPORTED_TARGET libturbojpeg)
    message(STATUS "TurboJPEG: pkg-config libturbojpeg ${TURBOJPEG_VERSION}")
    set(turbojpeg_target PkgConfig::TURBOJPEG)
endif()
add_library(TurboJPEG::TurboJPEG INTERFACE IMPORTED GLOBAL)
target_link_libraries(TurboJPEG::TurboJPEG INTERFACE ${turbojpeg_target})
