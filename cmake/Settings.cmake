# Turns settings.conf into C++: the struct `Settings` with one text member a key, and the function
# `settings()` that gives the values.

# Sets `setting_<key>` for every line of the file, and `setting_keys` to the keys in their order.
macro(corvani_read_settings file)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${file}")
  file(STRINGS "${file}" setting_lines REGEX "^[a-z_]+ *=" ENCODING UTF-8)
  foreach(line IN LISTS setting_lines)
    string(REGEX MATCH "^([a-z_]+) *= *(.*)$" line "${line}")
    string(STRIP "${CMAKE_MATCH_2}" setting_${CMAKE_MATCH_1})
    list(APPEND setting_keys ${CMAKE_MATCH_1})
  endforeach()
  list(REMOVE_DUPLICATES setting_keys)
endmacro()

# Writes "base/settings.h" below the given include folder.
function(corvani_settings_header folder)
  corvani_read_settings("${PROJECT_SOURCE_DIR}/settings.conf")
  list(TRANSFORM setting_keys REPLACE "(.+)" "  std::string_view \\1" OUTPUT_VARIABLE members)
  list(JOIN members ";\n" members)
  configure_file("${PROJECT_SOURCE_DIR}/cmake/settings.h.in" "${folder}/base/settings.h" @ONLY)
endfunction()

# Adds an object library that defines `settings()`; every program links exactly one. Further
# arguments name files whose lines replace those of settings.conf.
function(corvani_add_settings target)
  foreach(file IN ITEMS "${PROJECT_SOURCE_DIR}/settings.conf" ${ARGN})
    corvani_read_settings("${file}")
  endforeach()
  foreach(key IN LISTS setting_keys)
    string(APPEND values "      .${key} = R\"setting(${setting_${key}})setting\",\n")
  endforeach()
  configure_file("${PROJECT_SOURCE_DIR}/cmake/settings.cpp.in" "${target}.cpp" @ONLY)
  add_library(${target} OBJECT "${CMAKE_CURRENT_BINARY_DIR}/${target}.cpp")
  target_link_libraries(${target} PRIVATE corvani_base)
endfunction()
