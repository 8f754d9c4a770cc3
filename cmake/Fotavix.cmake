# Build conventions shared by every target of the project.

if(FOTAVIX_SANITIZE)
  add_compile_options(-fsanitize=${FOTAVIX_SANITIZE} -fno-omit-frame-pointer -g)
  add_link_options(-fsanitize=${FOTAVIX_SANITIZE})
  if(FOTAVIX_SANITIZE MATCHES "undefined")
    add_compile_options(-fno-sanitize-recover=undefined)
  endif()
endif()

# Warnings as errors for our own code; third-party headers come in as system includes.
function(fotavix_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(FOTAVIX_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# A library of one subsystem.
function(fotavix_library target)
  cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  add_library(${target} STATIC ${ARG_SOURCES})
  target_include_directories(${target} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
  fotavix_warnings(${target})
endfunction()

# A QtTest executable registered with CTest; runs headless.
# GUI tests that need the embedded images add fotavix_resources to LIBS.
# With PARTS, each named test function runs as a CTest test of its own (name_part), so that
# slow parts run side by side.
function(fotavix_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LIBS;LABELS;PARTS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE Qt5::Test ${ARG_LIBS})
  fotavix_warnings(${name})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  set(tests "")
  if(ARG_PARTS)
    foreach(part ${ARG_PARTS})
      add_test(NAME ${name}_${part} COMMAND ${name} ${part})
      list(APPEND tests ${name}_${part})
    endforeach()
  else()
    add_test(NAME ${name} COMMAND ${name})
    set(tests ${name})
  endif()
  set_tests_properties(${tests} PROPERTIES
    TIMEOUT ${ARG_TIMEOUT}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_LOGGING_RULES=*.debug=false"
    LABELS "${ARG_LABELS}")
endfunction()
