# The launcher's features: each folder core/<feature>/ is the static library core_<feature> over the kernel `core`
# (and the features named in DEPS), with its page templates compiled against the kernel's layouts and components,
# its tests/ and its fuzz/.
#
#   marrowfin_feature(sign_in)
#   marrowfin_feature(support PRIVATE_DEPS ICU::uc)
#
# The feature's templates (core/<feature>/templates/*.html) extend and include the kernel's layouts and components
# by the same paths as the kernel's own pages do ("layouts/account.html"). Their headers are included as
# "core/<feature>/templates/<name>.h" and their functions are <feature>::templates::render_<name>.
function(marrowfin_feature feature)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS;TEST_DEPS" ${ARGN})
  set(target core_${feature})
  marrowfin_library(${target} PUBLIC_DEPS core ${ARG_DEPS} PRIVATE_DEPS ${ARG_PRIVATE_DEPS})
  if(EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/templates")
    _marrowfin_feature_templates(${target} ${feature})
  endif()
  marrowfin_tests(${target} DEPS ${ARG_TEST_DEPS})
  marrowfin_fuzzers(${target})
endfunction()

# The template compiler reads one folder, so the feature's pages are copied into one folder of the build tree
# together with the kernel's layouts and components. The copies of the components get the feature's namespace, so
# that two features' copies never define one function twice.
function(_marrowfin_feature_templates target feature)
  set(staged "${CMAKE_CURRENT_BINARY_DIR}/${target}_staged_templates")
  set(kernel "${PROJECT_SOURCE_DIR}/core/templates")
  set(own "${CMAKE_CURRENT_SOURCE_DIR}/templates")
  file(GLOB_RECURSE shared CONFIGURE_DEPENDS RELATIVE "${kernel}" "${kernel}/layouts/*.html"
       "${kernel}/components/*.html")
  foreach(file IN LISTS shared)
    configure_file("${kernel}/${file}" "${staged}/${file}" COPYONLY)
  endforeach()
  file(GLOB pages CONFIGURE_DEPENDS RELATIVE "${own}" "${own}/*.html")
  foreach(file IN LISTS pages)
    configure_file("${own}/${file}" "${staged}/${file}" COPYONLY)
  endforeach()
  file(RELATIVE_PATH prefix "${PROJECT_SOURCE_DIR}" "${own}")
  marrowfin_templates(${target} "${staged}" NAMESPACE ${feature}::templates PREFIX "${prefix}")
endfunction()
