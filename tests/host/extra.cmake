# The host's tests: test_host runs the program itself (end to end) and links zv_host for the
# script parser and the trace format. CTest also plays autoplay and every bundled script.
target_link_libraries(test_host PRIVATE zv_host)
target_compile_definitions(test_host PRIVATE ZV_PROGRAM="$<TARGET_FILE:zelvarine>")
add_dependencies(test_host zelvarine)

# Each script in tests/scripts is played from launch by autoplay up to and including it; a
# script that is not in the autoplay chain plays on its own.
set(ZV_AUTOPLAY_CHAIN shell dog ghost_girl bride mask_girl school_boy boy_surgery vampire)
file(GLOB ZV_BUNDLED_SCRIPTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/../scripts/*.script)
foreach(script ${ZV_BUNDLED_SCRIPTS})
  get_filename_component(name ${script} NAME_WE)
  set(data ${CMAKE_CURRENT_BINARY_DIR}/host-data/script_${name})
  if(name IN_LIST ZV_AUTOPLAY_CHAIN)
    add_test(NAME host_script_${name}
      COMMAND zelvarine --autoplay --until ${name} --max-seconds 7200 --data-dir ${data})
  else()
    add_test(NAME host_script_${name}
      COMMAND zelvarine --script ${script} --max-seconds 7200 --data-dir ${data})
  endif()
  set_tests_properties(host_script_${name} PROPERTIES LABELS host)
endforeach()

add_test(NAME host_autoplay
  COMMAND zelvarine --autoplay --max-seconds 7200 --data-dir ${CMAKE_CURRENT_BINARY_DIR}/host-data/autoplay)
# Exit status 0 only when every script ran to its end within the bound.
set_tests_properties(host_autoplay PROPERTIES LABELS host)

# The same on a phone-shaped window: every scripted point goes through the frame's conversion.
add_test(NAME host_autoplay_1080x1920
  COMMAND zelvarine --autoplay --frame 1080x1920 --max-seconds 7200 --quiet
    --data-dir ${CMAKE_CURRENT_BINARY_DIR}/host-data/autoplay_1080x1920)
set_tests_properties(host_autoplay_1080x1920 PROPERTIES LABELS host)
