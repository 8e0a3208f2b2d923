# The libraries that the program is built with, for the page's list of open-source packages. Where a
# library is found, a file of it is noted; the page's build asks Debian's package data which
# package holds each file (web/build/openSource.ts).

function(corvani_note_library_files)
  set_property(GLOBAL APPEND PROPERTY corvani_library_files ${ARGN})
endfunction()

# Writes the noted files, one a line, and leaves the path of the list in `library_files_list`.
function(corvani_write_library_files)
  get_property(files GLOBAL PROPERTY corvani_library_files)
  list(REMOVE_DUPLICATES files)
  list(JOIN files "\n" lines)
  set(list_file "${PROJECT_BINARY_DIR}/generated/library-files.txt")
  file(CONFIGURE OUTPUT "${list_file}" CONTENT "${lines}\n" @ONLY)
  set(library_files_list "${list_file}" PARENT_SCOPE)
endfunction()
