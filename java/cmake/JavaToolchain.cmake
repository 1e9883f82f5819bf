# OpenJDK 17: javac and jar for the stand-ins, jni.h for the bridge, libjvm for the in-process host.
# Included by Classes/ and java/: the find modules set plain variables, so each directory includes it;
# the targets it makes are global and made once.
include_guard(DIRECTORY)

find_package(Java 17 REQUIRED COMPONENTS Development)
# FindJNI looks beside the JDK that javac belongs to.
if(NOT DEFINED JAVA_HOME AND NOT DEFINED ENV{JAVA_HOME})
  get_filename_component(game_javac_real "${Java_JAVAC_EXECUTABLE}" REALPATH)
  get_filename_component(game_java_bin "${game_javac_real}" DIRECTORY)
  get_filename_component(JAVA_HOME "${game_java_bin}" DIRECTORY)
endif()
find_package(JNI REQUIRED COMPONENTS JVM)
include(UseJava)

if(NOT TARGET game_jni_headers)
  add_library(game_jni_headers INTERFACE IMPORTED GLOBAL)
  target_include_directories(game_jni_headers INTERFACE ${JNI_INCLUDE_DIRS})

  add_library(game_jvm INTERFACE IMPORTED GLOBAL)
  target_link_libraries(game_jvm INTERFACE game_jni_headers ${JAVA_JVM_LIBRARY})
endif()
