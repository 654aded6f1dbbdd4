# The web build, configured with emcmake: the game compiled to WebAssembly with the browser
# backend (src/engine/web), written with its page into the build directory's site/ folder.
# tools/web.sh drives it; the pictures come from the desktop build's bake_atlas tool.
set(FP_SITE_DIR ${CMAKE_BINARY_DIR}/site CACHE PATH "Where the web build writes the page and its files")

# nlohmann-json is header only: use Debian's headers without the rest of /usr/include.
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/include)
file(CREATE_LINK /usr/include/nlohmann ${CMAKE_BINARY_DIR}/include/nlohmann SYMBOLIC)

# The content loader and the option parser report bad input by exceptions: the browser's own
# exception handling, which costs nothing until one is thrown (emscripten's older JavaScript
# kind routes every call that may throw through JavaScript, a fifth of the code and slower).
add_compile_options(-Wall -Wextra -fwasm-exceptions)
# Optimised for size: the code is most of the bytes before a phone's first frame (about a fifth
# fewer than -O3), and the frame's own work is small beside the page's painting.
# Optimised across files at the link too: about a twentieth fewer bytes sent.
set(CMAKE_CXX_FLAGS_RELEASE "-Oz -flto -DNDEBUG")
set(CMAKE_EXE_LINKER_FLAGS_RELEASE "-Oz -flto")
add_link_options(-fwasm-exceptions)

file(GLOB_RECURSE ENGINE_SOURCES CONFIGURE_DEPENDS src/engine/*.cpp)
list(FILTER ENGINE_SOURCES EXCLUDE REGEX "src/engine/sdl/|src/engine/web/|src/engine/SqliteSettings")
add_library(engine STATIC ${ENGINE_SOURCES})
target_include_directories(engine PUBLIC src ${CMAKE_BINARY_DIR}/include)
# The browser backend: the only code that includes emscripten.
add_library(engine_web STATIC src/engine/web/WebBackend.cpp src/engine/web/WebSound.cpp)
target_link_libraries(engine_web PUBLIC engine)

file(GLOB_RECURSE GAME_SOURCES CONFIGURE_DEPENDS
  src/progression/*.cpp src/levels/*.cpp src/input/*.cpp src/services/*.cpp
  src/presentation/*.cpp src/scene/*.cpp src/content/*.cpp src/automation/*.cpp)
add_library(game STATIC ${GAME_SOURCES})
target_link_libraries(game PUBLIC engine)
# The content comes checked in the content pack: no readers or checks of the content files.
target_compile_definitions(game PUBLIC FP_CONTENT_DIR="/content" FP_WITH_SQLITE=0 FP_CONTENT_FILES=0)

add_executable(facepuzzle app/web/WebMain.cpp)
target_link_libraries(facepuzzle PRIVATE game engine_web)
set_target_properties(facepuzzle PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${FP_SITE_DIR} SUFFIX ".js")
target_link_options(facepuzzle PRIVATE
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=33554432
  "-sEXPORTED_FUNCTIONS=_main,_malloc,_free,_fp_pointer,_fp_key,_fp_visibility,_fp_take_saves,_fp_lose_saves,_fp_frames,_fp_dump,_fp_script,_fp_sounds"
  "-sEXPORTED_RUNTIME_METHODS=ccall,cwrap,UTF8ToString,lengthBytesUTF8,stringToUTF8,addRunDependency,removeRunDependency,ENV"
  # No file system: the page hands the content pack in as bytes (web/host.js), and the game
  # writes no files there (saves go to the page's storage, dumps through facepuzzle.dump()).
  -sFILESYSTEM=0)

# The sound maker the page runs in a worker (app/web/SoundWorker.cpp): the synthesis alone.
add_executable(soundworker app/web/SoundWorker.cpp src/presentation/SoundBank.cpp src/engine/SoundPack.cpp)
target_include_directories(soundworker PRIVATE src)
set_target_properties(soundworker PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${FP_SITE_DIR} SUFFIX ".js")
target_link_options(soundworker PRIVATE -sENVIRONMENT=worker -sINITIAL_MEMORY=16777216 -sALLOW_MEMORY_GROWTH=1)
