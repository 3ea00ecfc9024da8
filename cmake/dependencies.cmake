# The libraries are compiled from Debian's sources, which scripts/build fetches.
set(sources ${PROJECT_SOURCE_DIR}/.cache/sources)
if(NOT EXISTS ${sources}/pugixml)
  message(FATAL_ERROR "The third-party sources are missing: run scripts/build.")
endif()

add_library(fmt STATIC EXCLUDE_FROM_ALL ${sources}/fmtlib/src/format.cc)
target_include_directories(fmt SYSTEM PUBLIC ${sources}/fmtlib/include)

add_library(pugixml STATIC EXCLUDE_FROM_ALL ${sources}/pugixml/src/pugixml.cpp)
target_include_directories(pugixml SYSTEM PUBLIC ${sources}/pugixml/src)
target_compile_definitions(pugixml PUBLIC PUGIXML_NO_XPATH)

set(cryptopp ${sources}/libcrypto++)
set(cryptopp_files
  algparam allocate asn basecode cpu cryptlib dll ec2n ecp filters fips140 gf2n gf2n_simd
  gfpcrypt hex hmac hrtimer integer iterhash md5 misc modes mqueue nbtheory oaep osrng pubkey
  queue randpool rdtables rijndael rijndael_simd rng sha sha_simd sse_simd)
list(TRANSFORM cryptopp_files REPLACE ".+" "${cryptopp}/\\0.cpp")
add_library(cryptopp STATIC EXCLUDE_FROM_ALL ${cryptopp_files})
# Its headers have names such as misc.h, so they are included through a folder: <cryptopp/aes.h>.
file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/include)
file(CREATE_LINK ${cryptopp} ${PROJECT_BINARY_DIR}/include/cryptopp SYMBOLIC)
target_include_directories(cryptopp SYSTEM PUBLIC ${PROJECT_BINARY_DIR}/include)
# The printer's pass key is an MD5 hash, which Crypto++ keeps among its weak algorithms.
target_compile_definitions(cryptopp PUBLIC CRYPTOPP_ENABLE_NAMESPACE_WEAK=1)
target_compile_options(cryptopp PRIVATE -w)
set_property(SOURCE ${cryptopp}/rijndael_simd.cpp PROPERTY COMPILE_OPTIONS -msse4.1 -maes)
set_property(SOURCE ${cryptopp}/sha_simd.cpp PROPERTY COMPILE_OPTIONS -msse4.2 -msha)
set_property(SOURCE ${cryptopp}/gf2n_simd.cpp PROPERTY COMPILE_OPTIONS -mpclmul)

set(INSTALL_GTEST OFF)
add_subdirectory(/usr/src/googletest googletest EXCLUDE_FROM_ALL SYSTEM)
