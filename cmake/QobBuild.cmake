# Common compile settings and helper functions for every target of the tree.

set(QOB_WARNINGS -Wall -Wextra)

if(QOB_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

function(qob_empty_source out)
  set(file ${PROJECT_BINARY_DIR}/qob_empty.cpp)
  if(NOT EXISTS ${file})
    file(WRITE ${file} "// intentionally empty\n")
  endif()
  set(${out} ${file} PARENT_SCOPE)
endfunction()

# qob_platform_library(<target> <SHARED|STATIC|MODULE> [OUTPUT_NAME name] SOURCES ... [LIBS ...])
# A platform piece: built from platform/<piece>, includes by path from the
# repository root (interfaces/... and platform/...).
function(qob_platform_library target kind)
  cmake_parse_arguments(ARG "" "OUTPUT_NAME;SUFFIX" "SOURCES;LIBS;PRIVATE_LIBS" ${ARGN})
  if(NOT ARG_SOURCES)
    # A piece whose sources are still being written stays configurable.
    qob_empty_source(ARG_SOURCES)
  endif()
  add_library(${target} ${kind} ${ARG_SOURCES})
  # Installed libraries find each other in their own folder.
  set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN")
  target_include_directories(${target} PUBLIC
    $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>
    $<INSTALL_INTERFACE:include/qob_common>)
  target_compile_options(${target} PRIVATE ${QOB_WARNINGS})
  if(ARG_LIBS)
    target_link_libraries(${target} PUBLIC ${ARG_LIBS})
  endif()
  if(ARG_PRIVATE_LIBS)
    target_link_libraries(${target} PRIVATE ${ARG_PRIVATE_LIBS})
  endif()
  if(ARG_OUTPUT_NAME)
    set_target_properties(${target} PROPERTIES OUTPUT_NAME ${ARG_OUTPUT_NAME})
  endif()
  if(DEFINED ARG_SUFFIX)
    set_target_properties(${target} PROPERTIES PREFIX "" SUFFIX "${ARG_SUFFIX}")
  endif()
  set_property(GLOBAL APPEND PROPERTY QOB_INSTALL_TARGETS ${target})
endfunction()

# qob_module_sources(SOURCES ... [LIBS ...]) adds sources of one module folder
# (frame, check, xml, excel, config) to the module target qob_common.
function(qob_module_sources)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;PRIVATE_LIBS" ${ARGN})
  target_sources(qob_common PRIVATE ${ARG_SOURCES})
  if(ARG_LIBS)
    target_link_libraries(qob_common PUBLIC ${ARG_LIBS})
  endif()
  if(ARG_PRIVATE_LIBS)
    target_link_libraries(qob_common PRIVATE ${ARG_PRIVATE_LIBS})
  endif()
endfunction()

# qob_add_gtest(<name> SOURCES ... [LIBS ...] [WORKING_DIRECTORY dir])
# One GoogleTest program; every test case becomes one CTest test.
function(qob_add_gtest name)
  cmake_parse_arguments(ARG "" "WORKING_DIRECTORY" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${QOB_WARNINGS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    QOB_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    QOB_BINARY_DIR="${PROJECT_BINARY_DIR}")
  if(NOT ARG_WORKING_DIRECTORY)
    set(ARG_WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${ARG_WORKING_DIRECTORY}
    DISCOVERY_TIMEOUT 60)
endfunction()
