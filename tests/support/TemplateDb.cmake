# Makes the tests' template database afresh: cmake -DSHELL=<zepta-sql> -DFOLDER=<dir> -P TemplateDb.cmake
file(REMOVE_RECURSE ${FOLDER})
execute_process(COMMAND ${SHELL} create ${FOLDER} --demo-base RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "zepta-sql create ${FOLDER} --demo-base: ${result}")
endif()
