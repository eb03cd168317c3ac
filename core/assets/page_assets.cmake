# The pages' generated assets, made from the npm packages that scripts/setup installs
# into core/assets/web (npm ci with the committed lockfile). Nothing here reaches the network.
#
#   page_assets_generate(<out folder> <rows variable>)
#
# Fills <rows variable> with "relative path|absolute path" rows of the generated assets (the stylesheet built by
# the Tailwind CSS command-line tool from the templates, scripts and page code; the fonts and their licence
# texts).

set(page_web "${CMAKE_CURRENT_LIST_DIR}/web")
set(page_modules "${page_web}/node_modules")

function(page_assets_generate out rows_var)
  if(NOT EXISTS "${page_modules}/.package-lock.json")
    message(FATAL_ERROR "core: the npm packages of the page assets are missing; run scripts/setup "
                        "(it runs npm ci in core/assets/web)")
  endif()
  find_program(NODE_EXECUTABLE node REQUIRED)
  set(rows "")

  # Fonts: family-weight-subset.woff2 from the @fontsource packages, with each family's licence.
  set(fonts
      "inter|400|latin" "inter|400|latin-ext" "inter|400|cyrillic" "inter|400|cyrillic-ext"
      "inter|500|latin" "inter|500|latin-ext" "inter|500|cyrillic" "inter|500|cyrillic-ext"
      "inter|600|latin" "inter|600|latin-ext" "inter|600|cyrillic" "inter|600|cyrillic-ext"
      "inter|700|cyrillic" "inter|700|cyrillic-ext"
      "jetbrains-mono|400|latin" "jetbrains-mono|400|latin-ext" "jetbrains-mono|400|cyrillic"
      "jetbrains-mono|400|cyrillic-ext"
      "jetbrains-mono|600|latin" "jetbrains-mono|600|latin-ext" "jetbrains-mono|600|cyrillic"
      "jetbrains-mono|600|cyrillic-ext"
      "space-grotesk|500|latin" "space-grotesk|500|latin-ext" "space-grotesk|700|latin" "space-grotesk|700|latin-ext")
  foreach(font IN LISTS fonts)
    string(REPLACE "|" ";" parts "${font}")
    list(GET parts 0 family)
    list(GET parts 1 weight)
    list(GET parts 2 subset)
    set(source "${page_modules}/@fontsource/${family}/files/${family}-${subset}-${weight}-normal.woff2")
    set(name "fonts/${family}-${weight}-${subset}.woff2")
    configure_file("${source}" "${out}/${name}" COPYONLY)
    list(APPEND rows "${name}|${out}/${name}")
  endforeach()
  foreach(family inter jetbrains-mono space-grotesk)
    configure_file("${page_modules}/@fontsource/${family}/LICENSE" "${out}/fonts/OFL-${family}.txt" COPYONLY)
    list(APPEND rows "fonts/OFL-${family}.txt|${out}/fonts/OFL-${family}.txt")
  endforeach()

  # The licence texts of what the launcher links and ships, one file per component (the licences page shows
  # them): the Debian packages' copyright files on the building machine and the npm packages' licence files.
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  set(licences
      "boost=deb:libboost1.*-dev" "curl=deb:libcurl4" "openssl=deb:libssl3" "icu=deb:libicu[0-9]*"
      "spdlog=deb:libspdlog1*" "fmt=deb:libfmt[0-9]*" "cmark-gfm=deb:libcmark-gfm0*" "gtk=deb:libgtk-3-0"
      "webkitgtk=deb:libwebkit2gtk-4.1-0" "libsecret=deb:libsecret-1-0" "zstd=deb:libzstd1" "lz4=deb:liblz4-1"
      "snappy=deb:libsnappy1v5" "zlib=deb:zlib1g" "bzip2=deb:libbz2-1.0" "libsodium=deb:libsodium[0-9]*"
      "libarchive=deb:libarchive[0-9]*" "re2=deb:libre2-[0-9]*" "onetbb=deb:libtbb12" "libpng=deb:libpng16-16"
      "libjpeg-turbo=deb:libjpeg62-turbo" "imgui=deb:libimgui-dev" "glfw=deb:libglfw3"
      "vulkan-loader=deb:libvulkan1" "font-inter=npm:@fontsource/inter/LICENSE"
      "font-jetbrains-mono=npm:@fontsource/jetbrains-mono/LICENSE"
      "font-space-grotesk=npm:@fontsource/space-grotesk/LICENSE" "tailwindcss=npm:tailwindcss/LICENSE")
  execute_process(
    COMMAND "${Python3_EXECUTABLE}" "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/licences/gather.py" "${out}/licences"
            "${page_modules}" ${licences}
    RESULT_VARIABLE gathered)
  if(NOT gathered EQUAL 0)
    message(FATAL_ERROR "core: the licence texts could not be gathered")
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/licences/gather.py")
  foreach(licence IN LISTS licences)
    string(REGEX REPLACE "=.*" "" key "${licence}")
    list(APPEND rows "licences/${key}.txt|${out}/licences/${key}.txt")
  endforeach()

  # The stylesheet: the utility classes found in the templates, the page scripts and the page code, with the
  # launcher's theme and components (core/assets/web/app.css).
  file(GLOB_RECURSE style_inputs CONFIGURE_DEPENDS
       "${PROJECT_SOURCE_DIR}/core/templates/*.html" "${PROJECT_SOURCE_DIR}/core/assets/files/js/*.js"
       "${PROJECT_SOURCE_DIR}/core/page/*.cpp" "${PROJECT_SOURCE_DIR}/core/page/*.h"
       "${PROJECT_SOURCE_DIR}/core/error/*.cpp" "${PROJECT_SOURCE_DIR}/core/error/*.h"
       "${PROJECT_SOURCE_DIR}/core/http/*.cpp" "${PROJECT_SOURCE_DIR}/core/http/*.h"
       "${PROJECT_SOURCE_DIR}/core/academy/templates/*.html" "${PROJECT_SOURCE_DIR}/core/overlay/templates/*.html")
  add_custom_command(
    OUTPUT "${out}/app.css"
    COMMAND "${NODE_EXECUTABLE}" "${page_modules}/@tailwindcss/cli/dist/index.mjs" --input "${page_web}/app.css"
            --output "${out}/app.css" --minify
    DEPENDS "${page_web}/app.css" ${style_inputs}
    WORKING_DIRECTORY "${page_web}"
    COMMENT "Building the pages' stylesheet"
    VERBATIM)
  list(APPEND rows "app.css|${out}/app.css")

  set(${rows_var} "${rows}" PARENT_SCOPE)
endfunction()
