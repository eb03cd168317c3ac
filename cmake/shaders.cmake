# GLSL shaders compiled to SPIR-V at build time (glslc, for Vulkan 1.3), checked with spirv-val and compiled into the
# target (marrowfin_embed_files).
#
# marrowfin_shaders(TARGET <target> FUNCTION <namespace>::<name> OUTPUT <generated .cpp>
#                   SHADERS <entry> [<entry> ...])
# An entry is `<source>` or `<name>=<source>[,<DEFINE>...]`; the stage follows the source's extension (.vert, .frag).
# The table of `std::span<const base::EmbeddedFile> <namespace>::<name>()` then holds `<name>.spv` (by default the
# source's file name) for each entry. Files a source includes are tracked through glslc's dependency output.
find_program(GLSLC glslc REQUIRED)
find_program(SPIRV_VAL spirv-val REQUIRED)

function(marrowfin_shaders)
  cmake_parse_arguments(ARG "" "TARGET;FUNCTION;OUTPUT" "SHADERS" ${ARGN})
  set(entries "")
  set(outputs "")
  foreach(entry IN LISTS ARG_SHADERS)
    if(entry MATCHES "^([A-Za-z0-9_.-]+)=([^,]+)(,(.*))?$")
      set(name "${CMAKE_MATCH_1}")
      set(source "${CMAKE_MATCH_2}")
      string(REPLACE "," ";" defines "${CMAKE_MATCH_4}")
    else()
      get_filename_component(name "${entry}" NAME)
      set(source "${entry}")
      set(defines "")
    endif()
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}" NORMALIZE)
    set(spv "${CMAKE_CURRENT_BINARY_DIR}/spirv/${name}.spv")
    set(flags "")
    foreach(define IN LISTS defines)
      list(APPEND flags "-D${define}")
    endforeach()
    add_custom_command(
      OUTPUT "${spv}"
      COMMAND "${GLSLC}" --target-env=vulkan1.3 -O -Werror ${flags} -MD -MF "${spv}.d" -o "${spv}" "${source}"
      COMMAND "${SPIRV_VAL}" --target-env vulkan1.3 "${spv}"
      DEPENDS "${source}"
      DEPFILE "${spv}.d"
      COMMENT "Compiling shader ${name}"
      VERBATIM)
    list(APPEND entries "${name}.spv" "${spv}")
    list(APPEND outputs "${spv}")
  endforeach()
  string(MAKE_C_IDENTIFIER "${ARG_TARGET}_${ARG_FUNCTION}_spirv" stamp)
  add_custom_target(${stamp} DEPENDS ${outputs})
  add_dependencies(${ARG_TARGET} ${stamp})
  marrowfin_embed_files(TARGET ${ARG_TARGET} FUNCTION ${ARG_FUNCTION} OUTPUT "${ARG_OUTPUT}" ENTRIES ${entries})
endfunction()
