set(CMAKE_CXX_STANDARD 23)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)

if(MSVC)
  add_compile_options(/W4 /utf-8 /bigobj)
else()
  # Designated initialisers leave members at their defaults on purpose.
  add_compile_options(-Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
  # Asio takes a coroutine's frame from aligned_alloc and gives it back through its own operator
  # delete, which frees it rightly; g++ 12 at -O2 takes that pair for a mismatch.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options(-Wno-mismatched-new-delete)
  endif()
endif()

if(CORVANI_SANITIZERS)
  add_compile_options(-fsanitize=${CORVANI_SANITIZERS} -fno-sanitize-recover=all
                      -fno-omit-frame-pointer -g1)
  add_compile_definitions(_GLIBCXX_ASSERTIONS)
  add_link_options(-fsanitize=${CORVANI_SANITIZERS})
endif()

if(WIN32)
  # Windows 10 and later, its wide-character calls, and <windows.h> without the macros min and max
  # and the parts that nothing here uses.
  add_compile_definitions(_WIN32_WINNT=0x0A00 WINVER=0x0A00 UNICODE _UNICODE NOMINMAX
                          WIN32_LEAN_AND_MEAN)
endif()
