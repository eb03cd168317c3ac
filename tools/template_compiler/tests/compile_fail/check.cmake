# Builds the target of templates that must not compile and checks that the C++ compiler's errors name the
# template lines. Arguments: -DBUILD_DIR=<build folder> -DTARGET=<target> -DEXPECTED=<text;text;...>
execute_process(
  COMMAND "${CMAKE_COMMAND}" --build "${BUILD_DIR}" --target "${TARGET}" -- -k 0
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output
  RESULT_VARIABLE status)
if(status EQUAL 0)
  message(FATAL_ERROR "${TARGET} compiled, but its templates misuse values")
endif()
foreach(expected IN LISTS EXPECTED)
  string(FIND "${output}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the build output lacks \"${expected}\":\n${output}")
  endif()
endforeach()
