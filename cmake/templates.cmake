# Compiles every *.html below `folder` into C++ render functions added to `target` (see tools/template_compiler).
# The generated header of <folder>/<path>.html is included as "<folder relative to the project>/<path>.h", and its
# function is <NAMESPACE>::<subfolders>::render_<file name> (NAMESPACE defaults to "templates"). Template errors
# fail the build as "file:line: message"; C++ errors in template expressions point at the template line.
#
#   marrowfin_templates(core "${CMAKE_CURRENT_SOURCE_DIR}/templates" NAMESPACE web::templates)
function(marrowfin_templates target folder)
  cmake_parse_arguments(ARG "" "NAMESPACE" "" ${ARGN})
  if(NOT ARG_NAMESPACE)
    set(ARG_NAMESPACE templates)
  endif()
  get_filename_component(folder "${folder}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  file(RELATIVE_PATH prefix "${PROJECT_SOURCE_DIR}" "${folder}")
  file(GLOB_RECURSE templates CONFIGURE_DEPENDS "${folder}/*.html")
  list(SORT templates)
  set(out "${CMAKE_CURRENT_BINARY_DIR}/${target}_templates")
  set(paths)
  set(outputs)
  set(sources)
  foreach(template IN LISTS templates)
    file(RELATIVE_PATH path "${folder}" "${template}")
    string(REGEX REPLACE "\\.html$" "" stem "${path}")
    list(APPEND paths "${path}")
    list(APPEND outputs "${out}/${prefix}/${stem}.h" "${out}/${prefix}/${stem}.cpp")
    list(APPEND sources "${out}/${prefix}/${stem}.cpp")
  endforeach()
  if(NOT paths)
    message(FATAL_ERROR "marrowfin_templates: no *.html below ${folder}")
  endif()
  # One run for the whole folder: a template is compiled together with the ones it extends and includes, and the
  # compiler rewrites only the files whose text changes, so an edit recompiles only the pages it reaches.
  add_custom_command(
    OUTPUT ${outputs}
    COMMAND marrowfin_templatec --root "${folder}" --out "${out}" --prefix "${prefix}" --namespace "${ARG_NAMESPACE}"
            ${paths}
    DEPENDS ${templates} marrowfin_templatec
    COMMENT "Compiling the page templates of ${prefix}"
    VERBATIM)
  target_sources(${target} PRIVATE ${sources})
  target_include_directories(${target} PUBLIC "${out}")
  target_link_libraries(${target} PUBLIC html)
endfunction()
