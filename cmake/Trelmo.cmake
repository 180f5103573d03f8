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
# The widgets that most windows and their tests include.
set(TRELMO_PCH_WIDGET_HEADERS
  <QtWidgets/QWidget> <QtWidgets/QApplication> <QtWidgets/QLineEdit> <QtWidgets/QPushButton>
  <QtWidgets/QToolButton> <QtWidgets/QRadioButton> <QtWidgets/QCheckBox> <QtWidgets/QComboBox>
  <QtWidgets/QLabel> <QtWidgets/QBoxLayout> <QtWidgets/QGridLayout> <QtWidgets/QTabWidget>
  <QtWidgets/QGroupBox> <QtWidgets/QDialog> <QtWidgets/QMdiArea> <QtWidgets/QMdiSubWindow>
  <QtWidgets/QPlainTextEdit> <QtWidgets/QHeaderView>)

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

# The libraries with windows take one that holds the widgets too; it is made
# with Qt Widgets' definitions, which every such library has.
add_library(trelmo_pch_widgets STATIC ${CMAKE_BINARY_DIR}/trelmo_pch.cpp)
target_link_libraries(trelmo_pch_widgets PUBLIC Qt6::Widgets)
target_compile_options(trelmo_pch_widgets PRIVATE ${TRELMO_WARNINGS})
target_precompile_headers(trelmo_pch_widgets PRIVATE ${TRELMO_PCH_HEADERS} ${TRELMO_PCH_WIDGET_HEADERS})

# Every test executable links Qt Widgets through the test support library.
add_library(trelmo_pch_test STATIC ${CMAKE_BINARY_DIR}/trelmo_pch.cpp)
target_link_libraries(trelmo_pch_test PUBLIC Qt6::Widgets GTest::gtest)
target_compile_options(trelmo_pch_test PRIVATE ${TRELMO_WARNINGS})
target_precompile_headers(trelmo_pch_test PRIVATE ${TRELMO_PCH_HEADERS} ${TRELMO_PCH_WIDGET_HEADERS}
  <gtest/gtest.h>)

# Whether a target links Qt Widgets, directly or through the libraries it links.
function(trelmo_links_widgets target out)
  set(found OFF)
  get_target_property(links ${target} LINK_LIBRARIES)
  if(NOT links)
    get_target_property(links ${target} INTERFACE_LINK_LIBRARIES)
  endif()
  foreach(link IN LISTS links)
    if(link STREQUAL "Qt6::Widgets")
      set(found ON)
    elseif(link MATCHES "^trelmo_" AND TARGET ${link})
      trelmo_links_widgets(${link} linked)
      if(linked)
        set(found ON)
      endif()
    endif()
    if(found)
      break()
    endif()
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# The shared precompiled header that fits the target.
function(trelmo_pch target)
  trelmo_links_widgets(${target} widgets)
  if(widgets)
    target_precompile_headers(${target} REUSE_FROM trelmo_pch_widgets)
  else()
    target_precompile_headers(${target} REUSE_FROM trelmo_pch)
  endif()
endfunction()

# Unity builds: a target's sources are compiled TRELMO_UNITY_BATCH at a time,
# so the Qt and library headers are parsed once a batch instead of once a file.
# The batch files name their sources relative to the source root (found through
# its include directory), not by absolute path as CMake's own unity files do:
# a batch's object is then the same in every clone, and one clone's compiler
# cache serves another's. A source that cannot share a batch is marked with the
# source property TRELMO_NO_UNITY, with the reason beside it.
option(TRELMO_UNITY "Compile each target's sources in batches" ON)
set(TRELMO_UNITY_BATCH 16 CACHE STRING "Sources compiled together in one batch")

function(trelmo_unity target)
  if(NOT TRELMO_UNITY)
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  set(batchable)
  foreach(source IN LISTS sources)
    get_filename_component(path ${source} ABSOLUTE)
    if(path MATCHES "\\.cpp$" AND NOT path MATCHES "^${CMAKE_BINARY_DIR}/")
      get_source_file_property(alone ${path} TRELMO_NO_UNITY)
      if(NOT alone)
        list(APPEND batchable ${path})
      endif()
    endif()
  endforeach()
  list(LENGTH batchable count)
  if(count LESS 2)
    return()
  endif()
  list(SORT batchable)
  set(batches)
  set(content "")
  set(filled 0)
  set(index 0)
  foreach(path IN LISTS batchable)
    file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${path})
    string(APPEND content "#include \"${relative}\"\n")
    math(EXPR filled "${filled} + 1")
    if(filled EQUAL TRELMO_UNITY_BATCH)
      set(batch ${CMAKE_CURRENT_BINARY_DIR}/${target}_unity/unity_${index}.cpp)
      file(CONFIGURE OUTPUT ${batch} CONTENT "${content}")
      list(APPEND batches ${batch})
      math(EXPR index "${index} + 1")
      set(content "")
      set(filled 0)
    endif()
  endforeach()
  if(filled GREATER 0)
    set(batch ${CMAKE_CURRENT_BINARY_DIR}/${target}_unity/unity_${index}.cpp)
    file(CONFIGURE OUTPUT ${batch} CONTENT "${content}")
    list(APPEND batches ${batch})
  endif()
  # A source's file-local types now sit in an included file: GCC would warn
  # that a class of the batch holds them.
  target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  # The sources stay in the target, for moc and uic to scan, but are compiled
  # through their batches only.
  set_source_files_properties(${batchable} PROPERTIES HEADER_FILE_ONLY ON)
  target_sources(${target} PRIVATE ${batches})
endfunction()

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
  trelmo_pch(${name})
  trelmo_unity(${name})
endfunction()

# trelmo_test(<name> [DATABASE] [SERIAL] [SHARDS n] [ENV vars...]
#             [LINKS libs...] [ZONES zones...]) —
# one executable of the calling folder's sources; DATABASE registers it for
# SQLite and PostgreSQL, each run using its own copies of the engine's schema
# template; ENV adds variables to its environment; ZONES runs it once more in
# each time zone named (TZ), beside the run in the zone of ctest's own; SERIAL
# runs it with no other test beside it.
function(trelmo_test name)
  cmake_parse_arguments(A "DATABASE;SERIAL" "SHARDS" "ENV;LINKS;ZONES" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE trelmo_testsupport ${A_LINKS})
  target_compile_options(${name} PRIVATE ${TRELMO_WARNINGS})
  target_precompile_headers(${name} REUSE_FROM trelmo_pch_test)
  trelmo_unity(${name})
  # The folder's golden files (tests/support/golden.h) come with the paths
  # every test is given at run time.
  set(common_env ${TRELMO_TEST_ENV} "TRELMO_GOLDEN_DIR=${CMAKE_CURRENT_SOURCE_DIR}/golden" ${A_ENV})
  # ctest starts the costliest tests first. A fresh build has no record of
  # earlier runs, so the cost is a rough count of seconds from the number of
  # test files: without it the longest tests, registered last, started last
  # and the run waited on them alone.
  list(FILTER sources INCLUDE REGEX "\\.cpp$")
  list(LENGTH sources files)
  # A large executable runs as several processes, each a share of its tests
  # (GoogleTest's sharding): alone, the largest took as long as all the others.
  # Under the sanitizers a test runs several times slower: twice the shards,
  # and a longer bound for each, keep a shard well inside it on a busy machine.
  if(NOT A_SHARDS)
    math(EXPR A_SHARDS "(${files} + 6) / 7")
    if(TRELMO_SANITIZE)
      math(EXPR A_SHARDS "${A_SHARDS} * 2")
    endif()
  endif()
  set(timeout 600)
  if(TRELMO_SANITIZE)
    set(timeout 1200)
  endif()
  math(EXPR sqlite_cost "3 * ${files} / ${A_SHARDS}")
  math(EXPR postgres_cost "7 * ${files} / ${A_SHARDS}")
  if(A_DATABASE)
    set(engines sqlite postgres)
  else()
    set(engines none)
  endif()
  math(EXPR last_shard "${A_SHARDS} - 1")
  foreach(engine IN LISTS engines)
    foreach(shard RANGE ${last_shard})
      set(test ${name})
      set(env ${common_env})
      set(cost ${sqlite_cost})
      if(A_DATABASE)
        string(APPEND test ".${engine}")
        list(APPEND env "TRELMO_TEST_ENGINE=${engine}")
        set(cost ${${engine}_cost})
      endif()
      if(A_SHARDS GREATER 1)
        string(APPEND test ".${shard}")
        list(APPEND env "GTEST_TOTAL_SHARDS=${A_SHARDS}" "GTEST_SHARD_INDEX=${shard}")
      endif()
      set(variants "")
      foreach(zone IN LISTS A_ZONES)
        string(REGEX REPLACE "[^A-Za-z0-9]+" "_" zone_name "${zone}")
        list(APPEND variants "${zone_name}=${zone}")
      endforeach()
      foreach(variant "" ${variants})
        set(variant_test ${test})
        set(variant_env ${env})
        if(variant)
          string(REGEX REPLACE "=.*" "" zone_name "${variant}")
          string(REGEX REPLACE "^[^=]*=" "" zone "${variant}")
          string(APPEND variant_test ".${zone_name}")
          list(APPEND variant_env "TZ=${zone}")
        endif()
        add_test(NAME ${variant_test} COMMAND ${name})
        set_tests_properties(${variant_test} PROPERTIES ENVIRONMENT "${variant_env}" COST ${cost} TIMEOUT ${timeout})
        if(A_SERIAL)
          set_tests_properties(${variant_test} PROPERTIES RUN_SERIAL TRUE)
        endif()
        if(A_DATABASE)
          set_tests_properties(${variant_test} PROPERTIES FIXTURES_REQUIRED template.${engine} SKIP_RETURN_CODE 77)
        endif()
      endforeach()
    endforeach()
  endforeach()
endfunction()

# moc for every target of the tree, through the wrapper made at the top. Every
# target with sources keeps AUTOMOC: moc's step scans the sources again at each
# build where one changed, so a Q_OBJECT added to an existing file is moc'ed
# without configuring again. A target that has no class for moc now compiles
# its (empty) file of moc output without the precompiled header: with it, that
# took some seconds a benchmark or test.
function(trelmo_autogen_settings directory)
  get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(automoc ${target} AUTOMOC)
    if(NOT automoc)
      continue()
    endif()
    get_target_property(sources ${target} SOURCES)
    get_target_property(source_dir ${target} SOURCE_DIR)
    set(own_sources OFF)
    set(needs_moc OFF)
    foreach(source IN LISTS sources)
      get_filename_component(path ${source} ABSOLUTE BASE_DIR ${source_dir})
      if(path MATCHES "^${CMAKE_BINARY_DIR}/")
        continue()
      endif()
      set(own_sources ON)
      string(REGEX REPLACE "\\.cpp$" ".h" header ${path})
      foreach(file IN ITEMS ${path} ${header})
        if(EXISTS ${file} AND file MATCHES "\\.(cpp|h)$")
          file(STRINGS ${file} classes REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE")
          if(classes)
            set(needs_moc ON)
            break()
          endif()
        endif()
      endforeach()
      if(needs_moc)
        break()
      endif()
    endforeach()
    if(NOT own_sources)
      # Only generated sources (the precompiled headers' targets): nothing
      # for moc, ever.
      set_target_properties(${target} PROPERTIES AUTOMOC OFF)
      continue()
    endif()
    set_target_properties(${target} PROPERTIES AUTOMOC_EXECUTABLE ${CMAKE_BINARY_DIR}/moc)
    if(NOT needs_moc)
      get_target_property(autogen_dir ${target} AUTOGEN_BUILD_DIR)
      if(NOT autogen_dir)
        get_target_property(binary_dir ${target} BINARY_DIR)
        set(autogen_dir ${binary_dir}/${target}_autogen)
      endif()
      set_source_files_properties(${autogen_dir}/mocs_compilation.cpp TARGET_DIRECTORY ${target}
        PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    endif()
  endforeach()
  get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
  foreach(subdirectory IN LISTS subdirectories)
    trelmo_autogen_settings(${subdirectory})
  endforeach()
endfunction()
