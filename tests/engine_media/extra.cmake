# The asset generator's own code is tested here too.
target_sources(test_engine_media PRIVATE ${CMAKE_SOURCE_DIR}/assets/tool/tables.cpp ${CMAKE_SOURCE_DIR}/assets/tool/writer.cpp)
target_include_directories(test_engine_media PRIVATE ${CMAKE_SOURCE_DIR}/assets/tool)
target_link_libraries(test_engine_media PRIVATE ${ZV_ASSETGEN_SOUND_LIBS})
target_compile_definitions(test_engine_media PRIVATE ZV_HAVE_SNDFILE=${ZV_HAVE_SNDFILE})

# The real JNI back end against a Java VM created in the test process. The VM uses signals
# of its own, so under the sanitizer build this one test runs with the sanitizer's signal
# handling and leak check off (its environment below overrides the one make test sets).
find_package(Java COMPONENTS Development QUIET)
if(JNI_FOUND AND Java_JAVAC_EXECUTABLE AND JAVA_JVM_LIBRARY)
  set(ZV_JNI_PROBE_CLASSES ${CMAKE_CURRENT_BINARY_DIR}/jni_probe_classes)
  add_custom_command(OUTPUT ${ZV_JNI_PROBE_CLASSES}/zvtest/ZvJniProbe.class
    COMMAND ${CMAKE_COMMAND} -E make_directory ${ZV_JNI_PROBE_CLASSES}
    COMMAND ${Java_JAVAC_EXECUTABLE} -d ${ZV_JNI_PROBE_CLASSES} ${CMAKE_CURRENT_LIST_DIR}/jvm/ZvJniProbe.java
    DEPENDS ${CMAKE_CURRENT_LIST_DIR}/jvm/ZvJniProbe.java
    COMMENT "Compiling the JNI probe class")
  add_custom_target(zv_jni_probe_class DEPENDS ${ZV_JNI_PROBE_CLASSES}/zvtest/ZvJniProbe.class)
  add_executable(test_engine_media_jvm ${CMAKE_CURRENT_LIST_DIR}/jvm/jvm_test.cpp)
  target_include_directories(test_engine_media_jvm PRIVATE ${JNI_INCLUDE_DIRS})
  target_compile_definitions(test_engine_media_jvm PRIVATE ZV_JNI_PROBE_CLASSES="${ZV_JNI_PROBE_CLASSES}")
  target_link_libraries(test_engine_media_jvm PRIVATE engine ${JAVA_JVM_LIBRARY} GTest::gtest_main)
  add_dependencies(test_engine_media_jvm zv_jni_probe_class)
  add_test(NAME engine_media_real_jvm COMMAND test_engine_media_jvm)
  set_tests_properties(engine_media_real_jvm PROPERTIES LABELS engine_media
    ENVIRONMENT "ASAN_OPTIONS=handle_segv=0:handle_sigbus=0:handle_sigfpe=0:allow_user_segv_handler=1:detect_leaks=0")
endif()

# The pack test also plays autoplay through the host's library and looks for names it lacks.
target_link_libraries(test_engine_media PRIVATE zv_host)
