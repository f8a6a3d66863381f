#pragma once

// Folders and programs a test program finds at run time. Each is defined in one small source
// that CMake writes for the program (zepta_test_paths, CMakeLists.txt); a program that names one
// it was not given fails to link.

extern const char ZEPTA_SOURCE_ROOT[]; // the checkout's root
extern const char ZEPTA_MODULE_TESTS_DIR[]; // tests/module, with its expected files
extern const char NET_TEST_DATA[]; // certificates of the loopback servers
extern const char ZEPTA_FUZZ_CORPUS[]; // inputs the fuzzer found
extern const char ZEPTA_FUZZ_DATASET_CORPUS[]; // inputs of the dataset layer's fuzz target
extern const char ZEPTA_FUZZ_OUTER_JOIN_CORPUS[]; // choices of the outer-join fuzz target
extern const char ZEPTA_SQL_CASES[]; // the engine's dialect case files
extern const char ZEPTA_SQL_PROGRAM[]; // the zepta-sql shell
extern const char ZEPTA_PEC_OC_PATH[]; // the module's shared library
extern const char ZEPTA_HOST_PATH[]; // the zepta-host program
extern const char ZEPTA_QT_TEST_OUTPUT[]; // where the Qt tests write their pictures
extern const char ZEPTA_LAYOUT_OUTPUT[]; // where the layout audit writes its pictures
