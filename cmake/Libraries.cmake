# The libraries of the core. Qt is looked for by the one folder that may use it, src/shell/qt.
find_package(Threads REQUIRED)
find_package(Boost 1.81 REQUIRED CONFIG)
find_package(CURL 7.87 REQUIRED)
find_package(fmt REQUIRED CONFIG)
find_package(spdlog REQUIRED CONFIG)

find_package(PkgConfig REQUIRED)
pkg_check_modules(utf8proc REQUIRED IMPORTED_TARGET libutf8proc)
pkg_check_modules(sodium REQUIRED IMPORTED_TARGET libsodium)
pkg_check_modules(brotli REQUIRED IMPORTED_TARGET libbrotlidec)

include(OpenSource)
corvani_note_library_files("${Boost_DIR}" "${CURL_INCLUDE_DIR}/curl/curl.h" "${fmt_DIR}"
  "${spdlog_DIR}" ${utf8proc_LINK_LIBRARIES} ${sodium_LINK_LIBRARIES} ${brotli_LINK_LIBRARIES})

# Asio and Boost.JSON are compiled once here instead of in every file that includes them, and with
# the sanitizers of the build.
add_library(corvani_boost STATIC "${CMAKE_CURRENT_LIST_DIR}/boost.cpp")
target_compile_definitions(corvani_boost PUBLIC BOOST_ASIO_SEPARATE_COMPILATION
                           BOOST_ASIO_NO_DEPRECATED BOOST_ALL_NO_LIB)
target_link_libraries(corvani_boost PUBLIC Boost::headers Threads::Threads
                      "$<$<PLATFORM_ID:Windows>:ws2_32;mswsock>")
