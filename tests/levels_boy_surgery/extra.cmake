# The autoplay test runs the host's own autoplay through the levels before this one.
target_link_libraries(test_levels_boy_surgery PRIVATE zv_host)
