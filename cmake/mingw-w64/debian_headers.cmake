# Lays out in `debian_headers` the headers of Debian's -dev packages that compile for Windows too,
# in one folder of their own, since beside them in /usr/include stand the C library's. Each library
# is described there as its Windows package would describe itself, but as headers alone.

set(debian_include "${debian_headers}/include")
file(MAKE_DIRECTORY "${debian_include}")
foreach(header IN ITEMS boost brotli fmt sodium sodium.h spdlog utf8proc.h
                        x86_64-linux-gnu/curl)
  get_filename_component(name "${header}" NAME)
  if(NOT EXISTS "${debian_include}/${name}")
    file(CREATE_LINK "/usr/include/${header}" "${debian_include}/${name}" SYMBOLIC)
  endif()
endforeach()

# debian_package(PACKAGE TARGET [VERSION version] [DEFINITIONS definition...] [LINKS target...])
function(debian_package package target)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "VERSION" "DEFINITIONS;LINKS")
  set(folder "${debian_headers}/lib/cmake/${package}")
  file(WRITE "${folder}/${package}Config.cmake" "\
if(NOT TARGET ${target})
  add_library(${target} INTERFACE IMPORTED)
  set_target_properties(${target} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES \"${debian_include}\"
    INTERFACE_COMPILE_DEFINITIONS \"${arg_DEFINITIONS}\"
    INTERFACE_LINK_LIBRARIES \"${arg_LINKS}\")
endif()
")
  if(arg_VERSION)
    file(WRITE "${folder}/${package}ConfigVersion.cmake" "\
set(PACKAGE_VERSION ${arg_VERSION})
if(PACKAGE_FIND_VERSION VERSION_GREATER PACKAGE_VERSION)
  set(PACKAGE_VERSION_COMPATIBLE FALSE)
else()
  set(PACKAGE_VERSION_COMPATIBLE TRUE)
endif()
")
  endif()
endfunction()

# debian_pkg_config(MODULE)
function(debian_pkg_config module)
  file(WRITE "${debian_headers}/lib/pkgconfig/${module}.pc" "\
Name: ${module}
Description: ${module}'s headers alone
Version: 0
Cflags: -I${debian_include}
")
endfunction()

file(STRINGS /usr/include/boost/version.hpp boost_line REGEX "^#define BOOST_VERSION [0-9]+$")
string(REGEX MATCH "[0-9]+$" boost_number "${boost_line}")
math(EXPR boost_major "${boost_number} / 100000")
math(EXPR boost_minor "${boost_number} / 100 % 1000")
math(EXPR boost_patch "${boost_number} % 100")
debian_package(Boost Boost::headers VERSION ${boost_major}.${boost_minor}.${boost_patch})

file(STRINGS /usr/include/x86_64-linux-gnu/curl/curlver.h curl_line
     REGEX "^#define LIBCURL_VERSION \"[0-9.]+\"$")
string(REGEX MATCH "[0-9.]+" curl_version "${curl_line}")
debian_package(CURL CURL::libcurl VERSION ${curl_version})

debian_package(fmt fmt::fmt)
# Debian's spdlog is a compiled library that uses the fmt beside it.
debian_package(spdlog spdlog::spdlog DEFINITIONS SPDLOG_COMPILED_LIB SPDLOG_FMT_EXTERNAL LINKS fmt::fmt)

debian_pkg_config(libbrotlidec)
debian_pkg_config(libsodium)
debian_pkg_config(libutf8proc)
