# The bridge under a real Java VM: the test loads libzelvarine_jni.so into the VM (its JNI_OnLoad
# runs the app-init hook) and links against that same library, so game, engine and Java meet in
# one copy. In the sanitizer build it runs with the sanitizer's SIGSEGV handling off (the VM uses
# that signal itself) and without leak checking (the VM keeps its memory to the end).
if(TARGET zelvarine_jni)
  file(GLOB app_jvm_sources CONFIGURE_DEPENDS ${dir}/jvm/*.cpp)
  add_executable(test_app_jvm ${app_jvm_sources})
  target_include_directories(test_app_jvm PRIVATE ${JNI_INCLUDE_DIRS} ${CMAKE_SOURCE_DIR}/engine/include ${CMAKE_SOURCE_DIR}/game)
  target_link_libraries(test_app_jvm PRIVATE zelvarine_jni ${JAVA_JVM_LIBRARY} GTest::gtest GTest::gtest_main)
  target_compile_definitions(test_app_jvm PRIVATE ZV_JNI_LIBRARY="$<TARGET_FILE:zelvarine_jni>"
    ZV_MORVANE_JAR="${ZV_MORVANE_JAR}" ZV_ASSET_DIR="${ZV_ASSET_DIR}")
  add_dependencies(test_app_jvm morvane_java asset_pack)
  # One process for all cases: a process can create only one Java VM.
  add_test(NAME app_jvm.RealJavaBridge COMMAND test_app_jvm)
  set_tests_properties(app_jvm.RealJavaBridge PROPERTIES LABELS app TIMEOUT 120)
  if(ZV_SANITIZE)
    set_tests_properties(app_jvm.RealJavaBridge PROPERTIES ENVIRONMENT
      "ASAN_OPTIONS=handle_segv=0:detect_leaks=0:abort_on_error=1;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
  endif()
endif()
