# The launcher's features: each folder core/<feature>/ is the static library core_<feature> over the kernel `core`
# (and the features named in DEPS), with its page templates compiled over the kernel's layouts and components,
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

# The feature's pages read the kernel's layouts and components from the kernel's own folder; only the pages get code
# here, and the components they include `with` a view are the kernel's functions, compiled once in `core`.
function(_marrowfin_feature_templates target feature)
  marrowfin_templates(${target} "${CMAKE_CURRENT_SOURCE_DIR}/templates" NAMESPACE ${feature}::templates SHARED core)
endfunction()
