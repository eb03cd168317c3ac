# One static library per folder; its sources are every .cpp below it except tests/, bench/ and fuzz/, so that
# adding a file needs no edit here. A subfolder with a CMakeLists.txt of its own is a library of its own and is left
# out (platform/shell keeps GTK out of programs that only need platform). A main.cpp directly in the folder is the
# folder's program, not a library source.
#
# Each library sees only the folders of the libraries it links. Its folder is exposed through an include root of its
# own in the build tree, include/<target>/<folder below the project> (for example include/platform/platform), a real
# folder whose entries are links to the source folder's entries: a nested library's folder is left out there and
# gets a root of its own, so that linking `platform` shows no header of `platform/shell`. The roots are PUBLIC, so
# a dependent sees its dependencies' folders through the link graph and an include of a library it does not link
# fails to compile. The roots are laid out again at each configure; adding a file or folder re-runs the configure
# through the globs below.
function(marrowfin_library name)
  cmake_parse_arguments(ARG "" "" "PUBLIC_DEPS;PRIVATE_DEPS" ${ARGN})
  # Matched below the library's folder only: a checkout that lives under a folder named fuzz or tests keeps its sources.
  file(GLOB_RECURSE sources RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}" CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  list(FILTER sources EXCLUDE REGEX "(^|/)(tests|bench|fuzz)/")
  list(TRANSFORM sources PREPEND "${CMAKE_CURRENT_SOURCE_DIR}/")
  file(GLOB_RECURSE nested LIST_DIRECTORIES false CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt")
  foreach(list_file IN LISTS nested)
    get_filename_component(folder "${list_file}" DIRECTORY)
    set(kept "")
    foreach(source IN LISTS sources)
      string(FIND "${source}" "${folder}/" at)
      if(NOT at EQUAL 0)
        list(APPEND kept "${source}")
      endif()
    endforeach()
    set(sources "${kept}")
  endforeach()
  list(REMOVE_ITEM sources "${CMAKE_CURRENT_SOURCE_DIR}/main.cpp")
  add_library(${name} STATIC ${sources})
  marrowfin_include_root(${name})
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
endfunction()

# Exposes the current source folder to `target` and its dependents through the target's own include root (see
# above). For targets made without marrowfin_library (the template compiler).
function(marrowfin_include_root target)
  set(root "${PROJECT_BINARY_DIR}/include/${target}")
  file(RELATIVE_PATH folder "${PROJECT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}")
  file(GLOB_RECURSE list_files LIST_DIRECTORIES false CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt")
  set(libraries "")
  foreach(list_file IN LISTS list_files)
    get_filename_component(library "${list_file}" DIRECTORY)
    list(APPEND libraries "${library}")
  endforeach()
  file(REMOVE_RECURSE "${root}")
  _marrowfin_link_entries("${CMAKE_CURRENT_SOURCE_DIR}" "${root}/${folder}" "${libraries}")
  target_include_directories(${target} PUBLIC "${root}")
endfunction()

# Links every entry of `source` into `destination`, except the folders in `libraries` (libraries of their own). A
# folder that holds one of them further down becomes a real folder laid out the same way. (file(REMOVE_RECURSE)
# removes links to folders without following them.)
function(_marrowfin_link_entries source destination libraries)
  file(MAKE_DIRECTORY "${destination}")
  file(GLOB entries LIST_DIRECTORIES true CONFIGURE_DEPENDS "${source}/*")
  foreach(entry IN LISTS entries)
    get_filename_component(entry_name "${entry}" NAME)
    if(entry IN_LIST libraries)
      continue()
    endif()
    set(holds_library FALSE)
    foreach(library IN LISTS libraries)
      string(FIND "${library}" "${entry}/" at)
      if(at EQUAL 0)
        set(holds_library TRUE)
      endif()
    endforeach()
    if(holds_library)
      _marrowfin_link_entries("${entry}" "${destination}/${entry_name}" "${libraries}")
    else()
      file(CREATE_LINK "${entry}" "${destination}/${entry_name}" SYMBOLIC)
    endif()
  endforeach()
endfunction()

# The folder's tests/*_test.cpp become one GoogleTest program, registered test by test in CTest. RESOURCE_LOCK names
# what its tests must not share with other tests running at the same time (for example ports picked as free); TIMEOUT
# raises the limit of each test above 120 seconds. WINDOW_TESTS is a pattern of test files that drive a real browser
# or window: they become a second program, ${name}_window_tests (with the folder's other sources that are not tests),
# whose tests carry the window label, so that the test script gives them their one more try under load.
# LONG_WINDOW_TESTS is a GoogleTest filter of window tests that walk many pages, whose limit is LONG_WINDOW_TIMEOUT
# seconds: a loaded machine takes them past the others' limit.
function(marrowfin_tests name)
  if(NOT BUILD_TESTING)
    return()
  endif()
  cmake_parse_arguments(ARG "" "RESOURCE_LOCK;TIMEOUT;WINDOW_TESTS;LONG_WINDOW_TESTS;LONG_WINDOW_TIMEOUT" "DEPS"
                        ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp")
  if(NOT sources)
    return()
  endif()
  set(window_sources "")
  if(ARG_WINDOW_TESTS)
    set(window_sources ${sources})
    list(FILTER window_sources INCLUDE REGEX "${ARG_WINDOW_TESTS}")
    list(FILTER sources EXCLUDE REGEX "${ARG_WINDOW_TESTS}")
    set(support ${sources})
    list(FILTER support EXCLUDE REGEX "_test\\.cpp$")
    list(APPEND window_sources ${support})
  endif()
  set(properties TIMEOUT 120)
  if(ARG_TIMEOUT)
    set(properties TIMEOUT ${ARG_TIMEOUT})
  endif()
  if(ARG_RESOURCE_LOCK)
    list(APPEND properties RESOURCE_LOCK ${ARG_RESOURCE_LOCK})
  endif()
  # test-support/temp_folders.h: every test program's folders are one kind, whose death tests leave none behind.
  # Named when the build files are written, so that base's tests, made before test-support, have it too.
  list(APPEND ARG_DEPS $<TARGET_NAME_IF_EXISTS:test_support>)
  add_executable(${name}_tests ${sources})
  target_link_libraries(${name}_tests PRIVATE ${name} ${ARG_DEPS} GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name}_tests DISCOVERY_TIMEOUT 60 PROPERTIES ${properties})
  if(window_sources)
    add_executable(${name}_window_tests ${window_sources})
    target_link_libraries(${name}_window_tests PRIVATE ${name} ${ARG_DEPS} GTest::gmock GTest::gtest_main)
    if(ARG_LONG_WINDOW_TESTS)
      gtest_discover_tests(${name}_window_tests DISCOVERY_TIMEOUT 60 TEST_FILTER "-${ARG_LONG_WINDOW_TESTS}"
                           TEST_LIST ${name}_window_short_tests PROPERTIES ${properties} LABELS gui)
      set(long_properties ${properties})
      list(REMOVE_AT long_properties 0 1)
      gtest_discover_tests(${name}_window_tests DISCOVERY_TIMEOUT 60 TEST_FILTER "${ARG_LONG_WINDOW_TESTS}"
                           TEST_LIST ${name}_window_long_tests
                           PROPERTIES TIMEOUT ${ARG_LONG_WINDOW_TIMEOUT} ${long_properties} LABELS gui)
    else()
      gtest_discover_tests(${name}_window_tests DISCOVERY_TIMEOUT 60 PROPERTIES ${properties} LABELS gui)
    endif()
  endif()
endfunction()

# bench/*.cpp: one Google Benchmark program per file, named <library>_bench_<file>.
function(marrowfin_benchmarks name)
  if(NOT BUILD_BENCHMARKS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/bench/*.cpp")
  foreach(source IN LISTS sources)
    get_filename_component(stem ${source} NAME_WE)
    add_executable(${name}_bench_${stem} ${source})
    # A bench's scratch folders are the tests' kind (test-support/temp_folders.h), gone when a signal stops it.
    target_link_libraries(${name}_bench_${stem} PRIVATE ${name} ${ARG_DEPS} $<TARGET_NAME_IF_EXISTS:test_support>)
  endforeach()
endfunction()

# fuzz/*.cpp: one libFuzzer program per file, built only with -DFUZZ=ON.
function(marrowfin_fuzzers name)
  if(NOT FUZZ)
    return()
  endif()
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/fuzz/*.cpp")
  foreach(source IN LISTS sources)
    get_filename_component(stem ${source} NAME_WE)
    add_executable(${name}_fuzz_${stem} ${source})
    target_link_libraries(${name}_fuzz_${stem} PRIVATE ${name})
    # test-support/fuzz_heap.h: the heap an input makes the reader take, against the reader's stated ratio. Named
    # when the build files are written, so that base's fuzzers, made before test-support, have it too.
    target_link_libraries(${name}_fuzz_${stem} PRIVATE $<TARGET_NAME_IF_EXISTS:test_support>)
    target_link_options(${name}_fuzz_${stem} PRIVATE -fsanitize=fuzzer)
  endforeach()
endfunction()
