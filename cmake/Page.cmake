# Builds the page with Vite into build/page and turns it into the C++ source of `embedded_page()`,
# whose path is left in `embedded_page_source`. The page is built again whenever one of its files,
# the settings, the page's packages or the core's libraries change.
file(GLOB_RECURSE page_inputs CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/web/*"
     "${PROJECT_SOURCE_DIR}/icons/*")
list(APPEND page_inputs "${PROJECT_SOURCE_DIR}/settings.conf" "${PROJECT_SOURCE_DIR}/package-lock.json"
     "${PROJECT_SOURCE_DIR}/cmake/embed_page.mjs")

# The page lists the libraries of the core among the open-source packages that it shows.
corvani_write_library_files()
list(APPEND page_inputs "${library_files_list}")

set(embedded_page_source "${PROJECT_BINARY_DIR}/generated/embedded_page.cpp")
add_custom_command(
  OUTPUT "${embedded_page_source}"
  COMMAND "${CMAKE_COMMAND}" -E env "CORVANI_LIBRARY_FILES=${library_files_list}"
          npx vite build --config web/vite.config.ts --logLevel warn
  COMMAND node cmake/embed_page.mjs build/page "${embedded_page_source}"
  DEPENDS ${page_inputs}
  WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
  COMMENT "Building the page"
  VERBATIM
)
