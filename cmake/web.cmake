# The web build: the same engine, game, scene and app layers compiled to WebAssembly with Debian's
# emscripten, against the libraries scripts/build-web-deps made from Debian's source packages
# (TWINLANE_WEB_DEPS names that folder). scripts/build-web runs it; the page lands in
# TWINLANE_WEB_OUT (build/web).
#
# Included twice by CMakeLists.txt: first for the libraries (instead of the system's packages),
# then, once the layers exist, with TWINLANE_WEB_PAGE set, for the page itself.

if(NOT TWINLANE_WEB_PAGE)
  if(NOT TWINLANE_WEB_DEPS OR NOT EXISTS "${TWINLANE_WEB_DEPS}/lib/libSDL2.a")
    message(FATAL_ERROR "TWINLANE_WEB_DEPS must name the folder scripts/build-web-deps printed")
  endif()
  set(deps "${TWINLANE_WEB_DEPS}")

  # This toolchain's library lacks <coroutine>: the shim goes first on the include path. Routines
  # hand over to each other with tail calls, which need the WebAssembly tail-call extension.
  include_directories(BEFORE SYSTEM "${CMAKE_SOURCE_DIR}/platform/web/include")
  add_compile_options(-mtail-call -Wno-deprecated-experimental-coroutine)
  add_link_options(-mtail-call)
  # The game catches exceptions in places (the standard library's file system calls, the command
  # line); without this a throw would end the page even where the code catches it.
  add_compile_options(-fexceptions)
  add_link_options(-fexceptions)

  # Header-only libraries come from the system's packages; only their own folders are put on the
  # path (the rest of /usr/include is the host's C library).
  set(hostinc "${CMAKE_BINARY_DIR}/host-headers")
  file(MAKE_DIRECTORY "${hostinc}")
  foreach(dir nlohmann CLI)
    if(NOT EXISTS "/usr/include/${dir}")
      message(FATAL_ERROR "/usr/include/${dir} is missing (scripts/install-deps installs it)")
    endif()
    file(CREATE_LINK "/usr/include/${dir}" "${hostinc}/${dir}" SYMBOLIC)
  endforeach()

  include_directories(SYSTEM "${hostinc}")
  add_library(twinlane_web_hostinc INTERFACE)
  add_library(nlohmann_json::nlohmann_json ALIAS twinlane_web_hostinc)
  add_library(CLI11::CLI11 ALIAS twinlane_web_hostinc)

  add_library(twinlane_web_sqlite INTERFACE)
  target_include_directories(twinlane_web_sqlite SYSTEM INTERFACE "${deps}/include")
  target_link_libraries(twinlane_web_sqlite INTERFACE "${deps}/lib/libsqlite3.a")
  add_library(SQLite::SQLite3 ALIAS twinlane_web_sqlite)

  add_library(twinlane_web_box2d INTERFACE)
  target_include_directories(twinlane_web_box2d SYSTEM INTERFACE "${deps}/include")
  target_link_libraries(twinlane_web_box2d INTERFACE "${deps}/lib/libbox2d.a")
  add_library(box2d::box2d ALIAS twinlane_web_box2d)

  # The page has one thread; engine/Threads.h says so to the code.
  add_library(twinlane_web_threads INTERFACE)
  add_library(Threads::Threads ALIAS twinlane_web_threads)

  add_library(twinlane_web_sdl INTERFACE)
  target_include_directories(twinlane_web_sdl SYSTEM INTERFACE "${deps}/include/SDL2")
  target_link_libraries(twinlane_web_sdl INTERFACE "${deps}/lib/libSDL2_ttf.a" "${deps}/lib/libfreetype.a"
                        "${deps}/lib/libSDL2.a")
  add_library(PkgConfig::SDL2 ALIAS twinlane_web_sdl)
  # The page makes no PNG files (its screenshot is the canvas's own).
  add_library(twinlane_web_png INTERFACE)
  add_library(PkgConfig::PNG ALIAS twinlane_web_png)
  return()
endif()

# --- the page ---

# clang warns of private fields left unused, which the desktop build (GCC) never reports; after the
# layers' own warnings, so that it stays off.
foreach(layer tl_engine tl_game tl_assets tl_scene tl_headless tl_sdl tl_app)
  target_compile_options(${layer} PRIVATE -Wno-unused-private-field)
endforeach()

# Screenshots in the browser are the browser's (the tests take them through its DevTools
# protocol); the page has no PNG writer, so the window's offscreen screenshot says so instead.
get_target_property(sdl_sources tl_sdl SOURCES)
list(FILTER sdl_sources EXCLUDE REGEX "/platform/sdl/OffscreenScreenshot\\.cpp$")
set_property(TARGET tl_sdl PROPERTY SOURCES ${sdl_sources} "${CMAKE_SOURCE_DIR}/platform/web/WebScreenshot.cpp")

if(NOT TWINLANE_WEB_OUT)
  set(TWINLANE_WEB_OUT "${CMAKE_BINARY_DIR}/page")
endif()

set(web "${CMAKE_SOURCE_DIR}/platform/web")
set(fonts /usr/share/fonts/truetype/dejavu)
foreach(font DejaVuSans.ttf DejaVuSans-Bold.ttf)
  if(NOT EXISTS "${fonts}/${font}")
    message(FATAL_ERROR "${fonts}/${font} is missing (scripts/install-deps installs fonts-dejavu-core)")
  endif()
endforeach()

# The page's build steps (platform/web/page-tool.py) cut the fonts down with Debian's fontTools:
# the system's Python, which has it, rather than whichever python3 comes first on the path.
set(page_python "")
foreach(candidate /usr/bin/python3 python3)
  execute_process(COMMAND ${candidate} -c "import fontTools.subset" RESULT_VARIABLE no_fonttools
                  OUTPUT_QUIET ERROR_QUIET)
  if(no_fonttools EQUAL 0)
    set(page_python ${candidate})
    break()
  endif()
endforeach()
if(NOT page_python)
  message(FATAL_ERROR "Python's fontTools is missing (scripts/install-deps --web installs python3-fonttools)")
endif()
find_program(RSVG_CONVERT rsvg-convert)
if(NOT RSVG_CONVERT)
  message(FATAL_ERROR "rsvg-convert is missing (scripts/install-deps installs librsvg2-bin)")
endif()
set(page_tool "${web}/page-tool.py")

# The fonts hold only the glyphs of the game's texts (its code and po/*.po): a whole font is
# most of the download. A text that needs a glyph the font lacks fails here.
file(GLOB_RECURSE page_texts CONFIGURE_DEPENDS
     ${CMAKE_SOURCE_DIR}/engine/*.cpp ${CMAKE_SOURCE_DIR}/engine/*.h ${CMAKE_SOURCE_DIR}/game/*.cpp
     ${CMAKE_SOURCE_DIR}/game/*.h ${CMAKE_SOURCE_DIR}/scene/*.cpp ${CMAKE_SOURCE_DIR}/scene/*.h
     ${CMAKE_SOURCE_DIR}/app/*.cpp ${CMAKE_SOURCE_DIR}/app/*.h ${CMAKE_SOURCE_DIR}/platform/*.cpp
     ${CMAKE_SOURCE_DIR}/platform/*.h ${CMAKE_SOURCE_DIR}/po/*.po)
set(page_fonts "${CMAKE_BINARY_DIR}/page-fonts")
add_custom_command(
  OUTPUT "${page_fonts}/DejaVuSans.ttf" "${page_fonts}/DejaVuSans-Bold.ttf"
  COMMAND ${page_python} "${page_tool}" fonts "${page_fonts}" "${CMAKE_SOURCE_DIR}" "${fonts}/DejaVuSans.ttf"
          "${fonts}/DejaVuSans-Bold.ttf"
  DEPENDS "${page_tool}" ${page_texts} "${fonts}/DejaVuSans.ttf" "${fonts}/DejaVuSans-Bold.ttf"
  COMMENT "Cutting the page's fonts down to the glyphs of the game's texts" VERBATIM)
add_custom_target(twinlane_web_fonts DEPENDS "${page_fonts}/DejaVuSans.ttf" "${page_fonts}/DejaVuSans-Bold.ttf")

# The page's main, beside the desktop's.
add_executable(twinlane_web "${CMAKE_SOURCE_DIR}/app/main/WebMain.cpp")
target_compile_options(twinlane_web PRIVATE ${TWINLANE_WARNINGS})
target_link_libraries(twinlane_web PRIVATE tl_app)
set_target_properties(twinlane_web PROPERTIES OUTPUT_NAME twinlane SUFFIX ".js"
                                              RUNTIME_OUTPUT_DIRECTORY "${TWINLANE_WEB_OUT}")
# The level tables and the two cut-down fonts, packed into twinlane.data at the paths the game reads.
target_link_options(twinlane_web PRIVATE
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${page_fonts}/DejaVuSans.ttf@${fonts}/DejaVuSans.ttf"
  "SHELL:--preload-file ${page_fonts}/DejaVuSans-Bold.ttf@${fonts}/DejaVuSans-Bold.ttf"
  "SHELL:--pre-js ${web}/pre.js"
  "SHELL:--js-library ${web}/library_twinlane.js"
  -lidbfs.js
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=134217728
  -sFORCE_FILESYSTEM=1
  "-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','addRunDependency','removeRunDependency']"
  "-sEXPORTED_FUNCTIONS=['_main','_twinlane_web_pause','_twinlane_web_query','_twinlane_web_where','_twinlane_web_frame_times']")
add_dependencies(twinlane_web twinlane_web_fonts)
set_property(TARGET twinlane_web APPEND PROPERTY LINK_DEPENDS "${web}/pre.js" "${web}/library_twinlane.js"
                                                         "${page_fonts}/DejaVuSans.ttf" "${page_fonts}/DejaVuSans-Bold.ttf")

# The page around it (ours, not the toolchain's demo page): its icons, then index.html and the
# service worker stamped with the build's version and the files' sizes.
set(out "${TWINLANE_WEB_OUT}")
set(icon_svg "${CMAKE_SOURCE_DIR}/app/desktop/twinlane.svg")
add_custom_command(
  OUTPUT "${out}/icon-192.png" "${out}/icon-512.png" "${out}/icon-maskable-512.png"
  COMMAND ${page_python} "${page_tool}" icons "${out}" "${icon_svg}"
  DEPENDS "${page_tool}" "${icon_svg}"
  COMMENT "Drawing the page's icons" VERBATIM)
add_custom_command(
  OUTPUT "${out}/index.html" "${out}/service-worker.js" "${out}/manifest.webmanifest" "${out}/icon.svg"
  COMMAND ${CMAKE_COMMAND} -E copy "${web}/manifest.webmanifest" "${out}/manifest.webmanifest"
  COMMAND ${CMAKE_COMMAND} -E copy "${icon_svg}" "${out}/icon.svg"
  COMMAND ${page_python} "${page_tool}" stamp "${out}" "${web}"
  DEPENDS twinlane_web "${page_tool}" "${web}/index.html" "${web}/service-worker.js"
          "${web}/manifest.webmanifest" "${icon_svg}" "${out}/icon-192.png" "${out}/icon-512.png"
          "${out}/icon-maskable-512.png"
  COMMENT "Stamping the page with the build's version" VERBATIM)
add_custom_target(twinlane_web_page ALL DEPENDS "${out}/index.html" "${out}/service-worker.js"
                                                "${out}/manifest.webmanifest" "${out}/icon.svg")
