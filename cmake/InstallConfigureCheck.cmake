# Configures a build the way README.md's Install section does, with GoogleTest and Google
# Benchmark made unfindable: an install must need only the game's own libraries.
#   cmake -DSOURCE=<checkout> -DBUILD=<scratch build directory> -P InstallConfigureCheck.cmake
file(STRINGS ${SOURCE}/README.md lines REGEX "^    cmake -S \\. -B build ")
list(LENGTH lines found)
if(found EQUAL 0)
  message(FATAL_ERROR "README.md has no \"cmake -S . -B build\" install line")
endif()
list(GET lines 0 line)
string(REGEX REPLACE "&&.*" "" line "${line}")
string(REGEX MATCHALL "-D[^ ]+" defines "${line}")
file(REMOVE_RECURSE ${BUILD})
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${BUILD} ${defines}
                        -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(REMOVE_RECURSE ${BUILD})
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the install configuration (${defines}) needs more than the game's libraries:\n${err}")
endif()
message(STATUS "configured with ${defines} and no test frameworks")
