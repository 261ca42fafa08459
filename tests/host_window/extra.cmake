# The program's pictures: script snapshots, --snapshot-every, and the SDL2 window under Xvfb
# (skipped when the program was built without SDL2 or Xvfb cannot start).
target_compile_definitions(test_host_window PRIVATE ZV_PROGRAM="$<TARGET_FILE:zelvarine>"
  ZV_HAVE_WINDOW=$<BOOL:${ZV_HAVE_WINDOW}>)
add_dependencies(test_host_window zelvarine)

# The window's sound loading, built into the test itself: every sound of the pack must decode
# through it (no audio device needed).
pkg_check_modules(ZV_TEST_SDL2 QUIET IMPORTED_TARGET sdl2)
if(ZV_TEST_SDL2_FOUND)
  target_sources(test_host_window PRIVATE ${CMAKE_SOURCE_DIR}/host/window_sound.cpp)
  target_include_directories(test_host_window PRIVATE ${CMAKE_SOURCE_DIR}/host)
  target_link_libraries(test_host_window PRIVATE PkgConfig::ZV_TEST_SDL2)
  target_compile_definitions(test_host_window PRIVATE ZV_HAVE_SDL2=1 ZV_HAVE_SNDFILE=${ZV_HAVE_SNDFILE})
endif()
