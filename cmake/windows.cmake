# The Windows build: tekrin-desktop.exe with the WebView2 backend, and the
# programs its Wine tests use. Included by the top-level CMakeLists.txt when
# cross-building with cmake/mingw-w64-x86_64.cmake.
enable_language(RC)

set(TEKRIN_BROTLI_SOURCE "" CACHE PATH "Unpacked Brotli source tree (Debian's source package)")
if(NOT EXISTS "${TEKRIN_BROTLI_SOURCE}/c/include/brotli/decode.h")
  message(FATAL_ERROR "TEKRIN_BROTLI_SOURCE must name an unpacked Brotli source tree; make windows fetches one")
endif()

# Everything static: the program must start on a Windows with no MinGW DLLs.
add_link_options(-static -static-libgcc -static-libstdc++)
set(TEKRIN_WARNINGS -Wall -Wextra -Werror)
set(TEKRIN_SRC ${CMAKE_SOURCE_DIR}/src)
set(win32 ${TEKRIN_SRC}/platform/win32)

# The decoder only: the table is compressed on the build machine.
file(GLOB brotli_sources ${TEKRIN_BROTLI_SOURCE}/c/common/*.c ${TEKRIN_BROTLI_SOURCE}/c/dec/*.c)
add_library(brotlidec_static STATIC ${brotli_sources})
target_include_directories(brotlidec_static PUBLIC ${TEKRIN_BROTLI_SOURCE}/c/include)

# nlohmann-json is header-only; only its folder is exposed, not the build
# machine's whole /usr/include.
find_path(TEKRIN_JSON_INCLUDE nlohmann/json.hpp PATHS /usr/include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/json-include)
file(CREATE_LINK ${TEKRIN_JSON_INCLUDE}/nlohmann ${CMAKE_BINARY_DIR}/json-include/nlohmann SYMBOLIC)
add_library(json_headers INTERFACE)
target_include_directories(json_headers SYSTEM INTERFACE ${CMAKE_BINARY_DIR}/json-include)

add_library(tekrin_core STATIC
  ${TEKRIN_SRC}/core/app_context.cpp
  ${TEKRIN_SRC}/core/asset_table.cpp
  ${TEKRIN_SRC}/core/commands.cpp
  ${TEKRIN_SRC}/core/dialog_commands.cpp
  ${TEKRIN_SRC}/core/link_rule.cpp
  ${TEKRIN_SRC}/core/navigation_rule.cpp
  ${TEKRIN_SRC}/core/page_message.cpp
  ${TEKRIN_SRC}/core/save_file.cpp)
target_include_directories(tekrin_core PUBLIC ${TEKRIN_SRC})
target_compile_options(tekrin_core PRIVATE ${TEKRIN_WARNINGS})
target_link_libraries(tekrin_core PUBLIC brotlidec_static json_headers)

# The packer runs on the build machine, so it is built by the build machine's compiler.
find_program(TEKRIN_HOST_CXX NAMES c++ g++ REQUIRED NO_CMAKE_FIND_ROOT_PATH)
set(packer ${CMAKE_BINARY_DIR}/host/asset-packer)
add_custom_command(OUTPUT ${packer}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/host
  COMMAND ${TEKRIN_HOST_CXX} -std=c++20 -O2 ${CMAKE_SOURCE_DIR}/tools/asset_packer.cpp -lbrotlienc -o ${packer}
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/asset_packer.cpp
  COMMENT "Building the asset packer for the build machine"
  VERBATIM)
set(TEKRIN_INTERFACE_DIST "${CMAKE_SOURCE_DIR}/interface/dist" CACHE PATH "Build output of the interface")
set(generated ${CMAKE_BINARY_DIR}/generated/asset_table.cpp)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/generated)
# The packed files are kept beside the program: the Wine tests compare its
# answers with them even after interface/dist has been built again.
set(packed ${CMAKE_BINARY_DIR}/packed-interface)
add_custom_command(OUTPUT ${generated}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${packed}
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${TEKRIN_INTERFACE_DIST} ${packed}
  COMMAND ${packer} ${packed} ${CMAKE_SOURCE_DIR}/icons/128x128.png ${generated}
  DEPENDS ${packer} ${TEKRIN_INTERFACE_DIST}/index.html ${CMAKE_SOURCE_DIR}/icons/128x128.png
  COMMENT "Packing the interface into the asset table"
  VERBATIM)
add_library(tekrin_assets STATIC ${generated})
target_link_libraries(tekrin_assets PUBLIC tekrin_core)

add_library(tekrin_win32_backend OBJECT
  ${win32}/builtin_loader.cpp
  ${win32}/environment_options.cpp
  ${win32}/runtime_version.cpp
  ${win32}/text.cpp
  ${win32}/win32_app_scheme.cpp
  ${win32}/win32_bridge.cpp
  ${win32}/win32_dialogs.cpp
  ${win32}/win32_host.cpp
  ${win32}/win32_main.cpp
  ${win32}/win32_navigation.cpp
  ${win32}/win32_notifier.cpp
  ${win32}/win32_opener.cpp
  ${win32}/win32_single_instance.cpp
  ${win32}/win32_view.cpp
  ${win32}/win32_window.cpp)
target_compile_definitions(tekrin_win32_backend PUBLIC UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX
                                                       _WIN32_WINNT=0x0A00)
target_compile_options(tekrin_win32_backend PRIVATE ${TEKRIN_WARNINGS})
target_link_libraries(tekrin_win32_backend PUBLIC tekrin_assets tekrin_core)
# Each file read <windows.h>, the JSON library and the WebView2 declarations and generated
# the same code again; compiled as one file each, the two libraries took half the time.
set_target_properties(tekrin_win32_backend tekrin_core PROPERTIES UNITY_BUILD ON)

# The shipped program and the Wine tests' build differ only in the variant file.
function(tekrin_windows_program name variant)
  add_executable(${name} WIN32 ${win32}/win32_${variant}.cpp ${win32}/tekrin.rc)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/icons ${win32})
  target_compile_options(${name} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:${TEKRIN_WARNINGS}>)
  target_link_libraries(${name} PRIVATE tekrin_win32_backend ole32 shell32 shlwapi dwmapi user32 advapi32 uuid
                                              comctl32)
  if(variant STREQUAL shipped)
    target_link_options(${name} PRIVATE -s)
  endif()
endfunction()
tekrin_windows_program(tekrin-desktop shipped)
tekrin_windows_program(tekrin-desktop-automation automation)

add_subdirectory(tests/windows)
