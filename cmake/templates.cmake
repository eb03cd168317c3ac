# Compiles every *.html below `folder` into C++ render functions added to `target` (see tools/template_compiler).
# The generated header of <folder>/<path>.html is included as "<folder relative to the project>/<path>.h", and its
# function is <NAMESPACE>::<subfolders>::render_<file name> (NAMESPACE defaults to "templates"). Template errors
# fail the build as "file:line: message"; C++ errors in template expressions point at the template line.
#
#   marrowfin_templates(core "${CMAKE_CURRENT_SOURCE_DIR}/templates" NAMESPACE web::templates)
#   marrowfin_templates(core_sign_in "${CMAKE_CURRENT_SOURCE_DIR}/templates" NAMESPACE sign_in::templates SHARED core)
#
# PREFIX replaces the folder's path in the headers' include paths.
#
# SHARED names a target whose templates (those of its marrowfin_templates call) this folder's templates extend and
# include by their paths in that folder, as if they were here, without compiling them again: their text is read
# where it is extended or included inline, and a `with` include calls that target's function through its header.
# `target` is linked to it. A path of `folder` hides the shared template of the same path.
function(marrowfin_templates target folder)
  cmake_parse_arguments(ARG "" "NAMESPACE;PREFIX;SHARED" "" ${ARGN})
  if(NOT ARG_NAMESPACE)
    set(ARG_NAMESPACE templates)
  endif()
  get_filename_component(folder "${folder}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  if(ARG_PREFIX)
    set(prefix "${ARG_PREFIX}")
  else()
    file(RELATIVE_PATH prefix "${PROJECT_SOURCE_DIR}" "${folder}")
  endif()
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

  set(shared_arguments)
  set(shared_templates)
  if(ARG_SHARED)
    get_target_property(shared_folder ${ARG_SHARED} MARROWFIN_TEMPLATES_FOLDER)
    if(NOT shared_folder)
      message(FATAL_ERROR "marrowfin_templates: ${ARG_SHARED} (SHARED of ${target}) has no templates")
    endif()
    get_target_property(shared_prefix ${ARG_SHARED} MARROWFIN_TEMPLATES_PREFIX)
    get_target_property(shared_namespace ${ARG_SHARED} MARROWFIN_TEMPLATES_NAMESPACE)
    get_target_property(shared_templates ${ARG_SHARED} MARROWFIN_TEMPLATES_FILES)
    set(shared_arguments --shared-root "${shared_folder}" --shared-prefix "${shared_prefix}"
                         --shared-namespace "${shared_namespace}")
    if(NOT ARG_SHARED STREQUAL target)
      target_link_libraries(${target} PUBLIC ${ARG_SHARED})
    endif()
  endif()

  # One run for the whole folder: a template is compiled together with the ones it extends and includes, and the
  # compiler rewrites only the files whose text changes, so an edit recompiles only the pages it reaches.
  add_custom_command(
    OUTPUT ${outputs}
    COMMAND marrowfin_templatec --root "${folder}" --out "${out}" --prefix "${prefix}" --namespace "${ARG_NAMESPACE}"
            ${shared_arguments} ${paths}
    DEPENDS ${templates} ${shared_templates} marrowfin_templatec
    COMMENT "Compiling the page templates of ${prefix}"
    VERBATIM)
  target_sources(${target} PRIVATE ${sources})
  target_include_directories(${target} PUBLIC "${out}")
  target_link_libraries(${target} PUBLIC html)
  set_target_properties(${target} PROPERTIES
    MARROWFIN_TEMPLATES_FOLDER "${folder}"
    MARROWFIN_TEMPLATES_PREFIX "${prefix}"
    MARROWFIN_TEMPLATES_NAMESPACE "${ARG_NAMESPACE}"
    MARROWFIN_TEMPLATES_FILES "${templates}")
endfunction()
