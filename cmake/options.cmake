set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)

# Error records the file that raised it; the folder of the build machine has no place in that.
add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=)

if(WIN32)
  add_compile_definitions(_WIN32_WINNT=0x0601 WIN32_LEAN_AND_MEAN)
  # Nothing short of -static keeps libwinpthread out of the imports.
  add_link_options(-static)
endif()

# What the project's own code is compiled with.
add_library(tavrin_warnings INTERFACE)
target_compile_options(tavrin_warnings INTERFACE
  -Wall -Wextra -Wconversion -Wshadow -Werror
  -Wno-sign-conversion             # Win32 mixes LONG and DWORD freely
  -Wno-missing-field-initializers  # records are built by naming only the fields that matter
  $<$<CXX_COMPILER_ID:GNU>:-Wno-restrict>)  # GCC 12 sees an overlap in "text" + std::string
