# Files of the source tree compiled into the program as they are, byte for byte: a
# header of constant arrays, made again at build time whenever a file changes, so that
# no text is ever copied into the code by hand.
#
#   varn_embed_files(TARGET HEADER NAMESPACE FILE...)
# writes HEADER (a path in the build tree) for the sources of TARGET, with
#   inline constexpr EmbeddedFile embedded_files[] = {{"default.json", {...bytes...}}, ...};
# in NAMESPACE, each file under its own name; its folder goes on TARGET's include path.
# `cmake --build BUILD --target generated_sources` makes every such header alone.
# The script half runs at build time: cmake -DHEADER=... -DNAMESPACE=... -DFILES=... -P
# EmbedFiles.cmake.

if(CMAKE_SCRIPT_MODE_FILE)
  set(body "")
  set(entries "")
  set(index 0)
  foreach(file IN LISTS FILES)
    get_filename_component(name "${file}" NAME)
    file(READ "${file}" bytes HEX)
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${bytes}")
    string(APPEND body "inline constexpr char file_${index}[] = {${bytes}};\n")
    string(APPEND entries "    {\"${name}\", {file_${index}, sizeof file_${index}}},\n")
    math(EXPR index "${index} + 1")
  endforeach()
  file(WRITE "${HEADER}.new"
       "// Made by cmake/EmbedFiles.cmake from the source tree: do not edit.\n"
       "#pragma once\n#include <string_view>\n\nnamespace ${NAMESPACE} {\n\n"
       "struct EmbeddedFile {\n  std::string_view name;\n  std::string_view bytes;\n};\n\n"
       "${body}\ninline constexpr EmbeddedFile embedded_files[] = {\n${entries}};\n\n"
       "}  // namespace ${NAMESPACE}\n")
  # Replaced only when it changed, so that an unchanged header rebuilds nothing.
  file(COPY_FILE "${HEADER}.new" "${HEADER}" ONLY_IF_DIFFERENT)
  file(REMOVE "${HEADER}.new")
  return()
endif()

function(varn_embed_files target header namespace)
  set(files ${ARGN})
  add_custom_command(
    OUTPUT "${header}"
    COMMAND ${CMAKE_COMMAND} "-DHEADER=${header}" "-DNAMESPACE=${namespace}" "-DFILES=${files}"
            -P "${PROJECT_SOURCE_DIR}/cmake/EmbedFiles.cmake"
    DEPENDS ${files} "${PROJECT_SOURCE_DIR}/cmake/EmbedFiles.cmake"
    COMMENT "Embedding ${files}"
    VERBATIM)
  target_sources(${target} PRIVATE "${header}")
  get_filename_component(folder "${header}" DIRECTORY)
  target_include_directories(${target} PRIVATE "${folder}")
  # The header alone too, as the target generated_sources: for the lint step, whose
  # clang-tidy reads the sources of a build tree it never builds. TARGET waits for it,
  # so that the two never write it at once.
  add_custom_target(${target}_embedded DEPENDS "${header}")
  add_dependencies(${target} ${target}_embedded)
  if(NOT TARGET generated_sources)
    add_custom_target(generated_sources)
  endif()
  add_dependencies(generated_sources ${target}_embedded)
endfunction()
