# The program's pictures: script snapshots, --snapshot-every, and the SDL2 window under Xvfb
# (skipped when the program was built without SDL2 or Xvfb cannot start).
target_compile_definitions(test_host_window PRIVATE ZV_PROGRAM="$<TARGET_FILE:zelvarine>"
  ZV_HAVE_WINDOW=$<BOOL:${ZV_HAVE_WINDOW}>)
add_dependencies(test_host_window zelvarine)
