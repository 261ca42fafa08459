# The level script is played through the host's own script player, as the program plays it; the
# whole-game tests run the program itself.
target_link_libraries(test_levels_vampire PRIVATE zv_host)
target_compile_definitions(test_levels_vampire PRIVATE ZV_PROGRAM="$<TARGET_FILE:zelvarine>")
add_dependencies(test_levels_vampire zelvarine)
