# The level script is played through the host's own script player, as the program plays it.
target_link_libraries(test_levels_vampire PRIVATE zv_host)
