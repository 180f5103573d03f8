# Shared build rules: every code folder is one static library, every test
# folder one executable registered once per database engine.

set(TRELMO_WARNINGS -Wall -Wextra -Wshadow -Wno-missing-field-initializers -Werror)

# A build tree for AddressSanitizer and UndefinedBehaviorSanitizer.
option(TRELMO_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(TRELMO_SANITIZE)
  set(TRELMO_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=undefined
      -fno-omit-frame-pointer)
  add_compile_options(${TRELMO_SANITIZER_FLAGS})
  add_link_options(${TRELMO_SANITIZER_FLAGS})
endif()
set(TRELMO_PCH_HEADERS
  <QtCore/QString> <QtCore/QStringList> <QtCore/QVariant> <QtCore/QList>
  <QtCore/QHash> <QtCore/QDateTime> <QtCore/QDebug> <QtSql/QSqlDatabase>
  <QtSql/QSqlQuery> <QtSql/QSqlError> <QtSql/QSqlRecord>
  <memory> <vector> <functional> <optional>)

# One precompiled header for the libraries and one for the tests, made once
# and used by every target: a header per target took minutes of a cold build
# and about 180 MB of disk each.
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/trelmo_pch.cpp
  CONTENT "// The target that holds the shared precompiled header.\n")
add_library(trelmo_pch STATIC ${CMAKE_BINARY_DIR}/trelmo_pch.cpp)
# Only Qt Core's definitions: a target may add others (QT_GUI_LIB, ...), but
# every one defined here must be defined alike where the header is used.
target_link_libraries(trelmo_pch PUBLIC Qt6::Core)
target_compile_options(trelmo_pch PRIVATE ${TRELMO_WARNINGS})
target_precompile_headers(trelmo_pch PRIVATE ${TRELMO_PCH_HEADERS})

add_library(trelmo_pch_test STATIC ${CMAKE_BINARY_DIR}/trelmo_pch.cpp)
target_link_libraries(trelmo_pch_test PUBLIC Qt6::Core GTest::gtest)
target_compile_options(trelmo_pch_test PRIVATE ${TRELMO_WARNINGS})
target_precompile_headers(trelmo_pch_test PRIVATE ${TRELMO_PCH_HEADERS} <gtest/gtest.h>)

# trelmo_library(<name> [LINKS libs...]) — every source of the calling folder.
function(trelmo_library name)
  cmake_parse_arguments(A "" "" "LINKS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
    ${CMAKE_CURRENT_SOURCE_DIR}/*.ui ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${A_LINKS})
  target_compile_options(${name} PRIVATE ${TRELMO_WARNINGS})
  target_precompile_headers(${name} REUSE_FROM trelmo_pch)
endfunction()

# trelmo_test(<name> [DATABASE] [LINKS libs...]) — one executable of the
# calling folder's sources; DATABASE registers it for SQLite and PostgreSQL,
# each run using its own copies of the engine's schema template.
function(trelmo_test name)
  cmake_parse_arguments(A "DATABASE" "" "LINKS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE trelmo_testsupport ${A_LINKS})
  target_compile_options(${name} PRIVATE ${TRELMO_WARNINGS})
  target_precompile_headers(${name} REUSE_FROM trelmo_pch_test)
  # Golden files of the folder's reports (tests/support/golden.h).
  target_compile_definitions(${name} PRIVATE TRELMO_GOLDEN_DIR="${CMAKE_CURRENT_SOURCE_DIR}/golden")
  set(common_env "QT_QPA_PLATFORM=offscreen" "TRELMO_TEST_TEMPLATE_DIR=${TRELMO_TEMPLATE_DIR}")
  if(A_DATABASE)
    foreach(engine sqlite postgres)
      add_test(NAME ${name}.${engine} COMMAND ${name})
      set_tests_properties(${name}.${engine} PROPERTIES
        ENVIRONMENT "${common_env};TRELMO_TEST_ENGINE=${engine}"
        FIXTURES_REQUIRED template.${engine}
        SKIP_RETURN_CODE 77
        TIMEOUT 600)
    endforeach()
  else()
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${common_env}" TIMEOUT 600)
  endif()
endfunction()
