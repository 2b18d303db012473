# The browser build (emcmake cmake): WebAssembly with WebGL 2, into build-web/burrow.html.
# Box2D, Clipper and SQLite come from scripts/web-libs.sh (Debian's sources built to WebAssembly);
# the header-only libraries are Debian's own headers. SDL is not used here: the engine's web/
# backends talk to the browser through emscripten's html5 API.

set(BURROW_WEB_DEPS ${CMAKE_BINARY_DIR}/deps/install CACHE PATH "Box2D, Clipper and SQLite built by scripts/web-libs.sh")
foreach(lib box2d polyclipping sqlite3)
  if(NOT EXISTS ${BURROW_WEB_DEPS}/lib/lib${lib}.a)
    message(FATAL_ERROR "${BURROW_WEB_DEPS}/lib/lib${lib}.a is missing: run scripts/web-libs.sh first (./web does)")
  endif()
endforeach()

# -O2: the game's speed at half the compile time of -O3. The game catches its asset errors, so
# exceptions stay on (emscripten's JavaScript-based catching; this toolchain has no wasm EH).
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG" CACHE STRING "" FORCE)
set(CMAKE_C_FLAGS_RELEASE "-O2 -DNDEBUG" CACHE STRING "" FORCE)
target_compile_options(burrow_options INTERFACE -fexceptions)
target_link_options(burrow_options INTERFACE -fexceptions)
# GLContext's offscreen-target fields belong to the desktop build; clang would name each one here.
target_compile_options(burrow_options INTERFACE -Wno-unused-private-field)

function(burrow_web_import name lib)
  add_library(${name} STATIC IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES IMPORTED_LOCATION ${BURROW_WEB_DEPS}/lib/${lib}
                                           INTERFACE_INCLUDE_DIRECTORIES ${BURROW_WEB_DEPS}/include)
endfunction()
burrow_web_import(box2d::box2d libbox2d.a)
burrow_web_import(SQLite::SQLite3 libsqlite3.a)
burrow_web_import(PkgConfig::POLYCLIPPING libpolyclipping.a)

# Debian's header-only libraries, seen through links so that no other system header is.
set(web_include ${CMAKE_BINARY_DIR}/system-headers)
foreach(dir glm nlohmann CLI stb)
  if(NOT EXISTS /usr/include/${dir})
    message(FATAL_ERROR "/usr/include/${dir} is missing: run scripts/deps.sh first (./web does)")
  endif()
  file(MAKE_DIRECTORY ${web_include})
  file(CREATE_LINK /usr/include/${dir} ${web_include}/${dir} SYMBOLIC)
endforeach()
foreach(name glm::glm nlohmann_json::nlohmann_json CLI11::CLI11)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${web_include})
endforeach()
# stb: Debian ships its implementations in libstb.so; here they are compiled once from its headers.
file(WRITE ${CMAKE_BINARY_DIR}/stb_implementation.c
     "#define STB_TRUETYPE_IMPLEMENTATION\n#include <stb_truetype.h>\n"
     "#define STB_IMAGE_WRITE_IMPLEMENTATION\n#include <stb_image_write.h>\n")
add_library(burrow_stb STATIC ${CMAKE_BINARY_DIR}/stb_implementation.c)
target_include_directories(burrow_stb PUBLIC ${web_include} ${web_include}/stb)
add_library(PkgConfig::STB ALIAS burrow_stb)
# Nothing links SDL or EGL in the browser; the names stay so the module lists read the same.
add_library(SDL2::SDL2 INTERFACE IMPORTED GLOBAL)
add_library(OpenGL::EGL INTERFACE IMPORTED GLOBAL)

# The page's build compiles each folder as a few large units: a quarter of the compile time, the
# heavy headers (JSON, glm) being parsed once per unit instead of once per file. Files whose
# file-local names clash with a neighbour's keep their own unit: a "redefinition of" error in
# Unity/unity_*.cxx names the file to add here.
set(CMAKE_UNITY_BUILD ON)
set(CMAKE_UNITY_BUILD_BATCH_SIZE 16)
set(BURROW_OWN_UNIT engine/core/Template.cpp engine/render/web/GLApi.cpp engine/physics/Physics2D.cpp
    engine/physics/Rigidbody2D.cpp engine/tween/Tweens.cpp engine/physics/ShapeBuilder.cpp)

# Desktop files with no place in the browser; a file under web/ replaces the desktop file of its name.
set(BURROW_DESKTOP_ONLY engine/app/DesktopPlatform.cpp engine/audio/SdlAudioBackend.cpp)
function(burrow_web_sources folder out)
  set(srcs ${${out}})
  file(GLOB web CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${folder}/web/*.cpp)
  foreach(f ${web})
    get_filename_component(name ${f} NAME)
    list(REMOVE_ITEM srcs ${PROJECT_SOURCE_DIR}/src/${folder}/${name})
  endforeach()
  foreach(f ${BURROW_DESKTOP_ONLY})
    list(REMOVE_ITEM srcs ${PROJECT_SOURCE_DIR}/src/${f})
  endforeach()
  foreach(f ${BURROW_OWN_UNIT})
    set_source_files_properties(${PROJECT_SOURCE_DIR}/src/${f} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endforeach()
  set(${out} ${srcs} ${web} PARENT_SCOPE)
endfunction()

# The page: burrow.html, .js, .wasm and .data (the assets, the generated sounds and the font).
function(burrow_web_page)
  set(stage ${CMAKE_BINARY_DIR}/stage)
  # The synthesiser runs under node to render the sounds into the staged assets.
  file(GLOB synth_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tools/synth/*.cpp)
  add_executable(burrow-synth ${synth_sources})
  target_include_directories(burrow-synth PRIVATE ${PROJECT_SOURCE_DIR}/tools)
  target_link_libraries(burrow-synth PRIVATE burrow_options nlohmann_json::nlohmann_json PkgConfig::STB)
  target_link_options(burrow-synth PRIVATE -sNODERAWFS=1 -sENVIRONMENT=node -sALLOW_MEMORY_GROWTH=1)

  file(GLOB_RECURSE asset_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/*.json)
  list(FILTER asset_files EXCLUDE REGEX "/assets/sounds/")
  add_custom_command(
    OUTPUT ${stage}/assets.stamp
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage}/assets
    COMMAND ${CMAKE_COMMAND} -DSRC=${PROJECT_SOURCE_DIR}/assets -DDST=${stage} -P ${PROJECT_SOURCE_DIR}/cmake/WebStage.cmake
    COMMAND node --no-experimental-fetch $<TARGET_FILE:burrow-synth> ${stage}/assets/sounds
    COMMAND ${CMAKE_COMMAND} -E touch ${stage}/assets.stamp
    DEPENDS ${asset_files} burrow-synth ${PROJECT_SOURCE_DIR}/cmake/WebStage.cmake
    COMMENT "Staging the assets and synthesising the sounds for the page"
    VERBATIM)
  add_custom_target(burrow_web_assets DEPENDS ${stage}/assets.stamp)

  set(web ${PROJECT_SOURCE_DIR}/src/engine/app/web)
  set(font /usr/share/fonts/truetype/dejavu)
  add_dependencies(burrow burrow_web_assets)
  set_target_properties(burrow PROPERTIES SUFFIX ".html" RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}
                                          LINK_DEPENDS "${web}/shell.html;${web}/page.js;${PROJECT_SOURCE_DIR}/src/engine/settings/web/storage.js;${stage}/assets.stamp")
  target_link_options(burrow PRIVATE
    -sENVIRONMENT=web -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=67108864 -sFORCE_FILESYSTEM=1 -lidbfs.js
    -sEXIT_RUNTIME=0 -sMINIFY_HTML=0
    "SHELL:--shell-file ${web}/shell.html"
    "SHELL:--pre-js ${web}/page.js"
    "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/src/engine/settings/web/storage.js"
    "SHELL:--preload-file ${stage}/assets@/assets"
    "SHELL:--preload-file ${font}/DejaVuSans.ttf@${font}/DejaVuSans.ttf"
    "SHELL:--preload-file ${font}/DejaVuSans-Bold.ttf@${font}/DejaVuSans-Bold.ttf")
endfunction()
