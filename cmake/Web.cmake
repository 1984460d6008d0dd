# The browser build: emscripten with no ports (they download at build time), so only Debian's
# header-only libraries, seen through a folder of their own: /usr/include itself holds the native C
# library's headers, which must not shadow emscripten's.
set(web_include ${CMAKE_BINARY_DIR}/web-include)
file(MAKE_DIRECTORY ${web_include})
foreach(library rapidjson rapidxml stb)
  if(NOT EXISTS /usr/include/${library})
    message(FATAL_ERROR "The web build needs /usr/include/${library} (scripts/deps installs it)")
  endif()
  file(CREATE_LINK /usr/include/${library} ${web_include}/${library} SYMBOLIC)
endforeach()

add_library(pantrio_rapidjson INTERFACE)
target_include_directories(pantrio_rapidjson SYSTEM INTERFACE ${web_include})
add_library(pantrio_rapidxml INTERFACE)
target_include_directories(pantrio_rapidxml SYSTEM INTERFACE ${web_include})
add_library(pantrio_stb INTERFACE)
target_include_directories(pantrio_stb SYSTEM INTERFACE ${web_include})
# The page runs on the browser's one thread: the engine's locks need no threads library.
add_library(Threads::Threads INTERFACE IMPORTED)

# The property-list reader reports rapidxml's errors, which it throws.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# The pack a native build generated (the generator needs SDL and fonts, which the browser build
# has not): scripts/web builds it first.
set(PANTRIO_WEB_ASSET_PACK ${PROJECT_SOURCE_DIR}/build/default/assets/pack
    CACHE PATH "The asset pack the page preloads")

add_subdirectory(engine)
add_subdirectory(game)
add_subdirectory(apps/web)
