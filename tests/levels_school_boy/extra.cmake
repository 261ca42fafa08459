# The level's script test reads tests/scripts/school_boy.script with the host's own parser.
target_link_libraries(test_levels_school_boy PRIVATE zv_host)
