# The engine tests know whether MP3 lengths are read from the files.
if(TARGET test_engine AND MPG123_FOUND)
  target_compile_definitions(test_engine PRIVATE ZV_TEST_HAVE_MPG123=1)
endif()
