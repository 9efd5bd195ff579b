# Build helpers shared by every module.
#
# The engine is one static library per folder under src/. Engine libraries link no Qt: their include
# path holds only src/ and the Debian libraries they name, so a Qt include there fails to build.

set(SPACEHOUND_WARNINGS -Wall -Wextra -Wpedantic)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # GCC 12 at -O3 reports overlapping copies inside std::string's own inlined code.
    list(APPEND SPACEHOUND_WARNINGS -Wno-restrict)
endif()
if(SPACEHOUND_WERROR)
    list(APPEND SPACEHOUND_WARNINGS -Werror)
endif()

if(SPACEHOUND_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()

# spacehound_unsanitized_qml_code(TARGET)
# The C++ that Qt's tools write for a QML module (the compiled QML files, their loader and the type
# registrations) is built without sanitizers: it is Qt's code, not ours, and instrumenting its long
# generated functions took most of a sanitized build's time. Our own sources in the target stay sanitized.
# The generated sources are listed once the directory has been read, since Qt adds some of them then.
function(spacehound_unsanitized_qml_code target)
    if(SPACEHOUND_SANITIZE)
        cmake_language(EVAL CODE
            "cmake_language(DEFER DIRECTORY [[${CMAKE_SOURCE_DIR}]] CALL _spacehound_unsanitize_generated [[${target}]])")
    endif()
endfunction()

function(_spacehound_unsanitize_generated target)
    get_target_property(sources ${target} SOURCES)
    list(FILTER sources INCLUDE REGEX "/\\.rcc/qmlcache/|_qmltyperegistrations\\.cpp$")
    if(NOT sources)
        message(FATAL_ERROR "${target} has no generated QML code to build without sanitizers")
    endif()
    set_source_files_properties(${sources} TARGET_DIRECTORY ${target}
        PROPERTIES COMPILE_OPTIONS -fno-sanitize=all)
endfunction()

# spacehound_module(NAME [SOURCES ...] [DEPS ...])
# A static engine library with src/ as its include root, built from the named sources or, when none are
# named, from every .cpp file in the calling folder.
function(spacehound_module name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    if(NOT ARG_SOURCES)
        file(GLOB ARG_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    endif()
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src ${CMAKE_BINARY_DIR}/generated)
    target_compile_options(${name} PRIVATE ${SPACEHOUND_WARNINGS})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# spacehound_engine_test(NAME [SOURCES ...] DEPS ...)
# A GoogleTest program of the engine, labelled "engine", with the shared test support linked in; built
# from the named sources or, when none are named, from every *Tests.cpp file in the calling folder.
function(spacehound_engine_test name)
    spacehound_gtest_program(${name} engine ${ARGN})
endfunction()

# spacehound_viewcore_test(NAME [SOURCES ...] DEPS ...)
# A GoogleTest program of the views' pure maths (App/ViewCore), labelled "views": built with the app and
# run with the view tests.
function(spacehound_viewcore_test name)
    spacehound_gtest_program(${name} views ${ARGN})
endfunction()

function(spacehound_gtest_program name label)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    if(NOT ARG_SOURCES)
        file(GLOB ARG_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*Tests.cpp)
    endif()
    add_executable(${name} ${ARG_SOURCES})
    target_compile_options(${name} PRIVATE ${SPACEHOUND_WARNINGS})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} TestSupport GTest::gtest GTest::gmock GTest::gtest_main)
    gtest_discover_tests(${name}
        PROPERTIES LABELS ${label}
        DISCOVERY_TIMEOUT 60
        DISCOVERY_MODE PRE_TEST)
endfunction()

# spacehound_add_subfolders([EXCEPT REGEX])
# Adds every subfolder of the current folder that has a CMakeLists.txt, in name order, but those whose
# name matches EXCEPT.
function(spacehound_add_subfolders)
    cmake_parse_arguments(ARG "" "EXCEPT" "" ${ARGN})
    file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
    list(SORT children)
    foreach(child IN LISTS children)
        if(ARG_EXCEPT AND child MATCHES "${ARG_EXCEPT}")
            continue()
        endif()
        if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
            add_subdirectory(${child})
        endif()
    endforeach()
endfunction()

# spacehound_model_test(NAME SOURCES ... DEPS ...)
# A Qt Test program (QTEST_GUILESS_MAIN or QTEST_MAIN) labelled "models", run headless.
function(spacehound_model_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
    target_compile_options(${name} PRIVATE ${SPACEHOUND_WARNINGS})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} TestSupport Qt6::Test)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES
        LABELS models
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_FORCE_STDERR_LOGGING=1")
endfunction()

set(SPACEHOUND_CMAKE_DIR ${CMAKE_CURRENT_LIST_DIR})

# spacehound_embed_resource(TARGET FILE FUNCTION)
# Compiles the bytes of FILE into TARGET, readable as `std::string_view spacehound::Resources::FUNCTION()`,
# declared in the generated header "Resources/FUNCTION.hpp". Regenerated whenever FILE changes, so the
# program carries its data files and needs nothing installed beside it.
function(spacehound_embed_resource target file function)
    set(folder ${CMAKE_BINARY_DIR}/generated/Resources)
    set(header ${folder}/${function}.hpp)
    set(source ${folder}/${function}.cpp)
    add_custom_command(
        OUTPUT ${header} ${source}
        COMMAND ${CMAKE_COMMAND} -DINPUT=${file} -DHEADER=${header} -DSOURCE=${source} -DFUNCTION=${function}
                -P ${SPACEHOUND_CMAKE_DIR}/EmbedResource.cmake
        DEPENDS ${file} ${SPACEHOUND_CMAKE_DIR}/EmbedResource.cmake
        COMMENT "Embedding ${file}"
        VERBATIM)
    target_sources(${target} PRIVATE ${header} ${source})
endfunction()

# spacehound_view_test(NAME [SOURCES ...] [DEPS ...] [SETUP file.cpp])
# A Qt Quick Test program labelled "views" over the tst_*.qml files of the calling folder, rendered
# offscreen with a QApplication and the view kit installed (module "Spacehound", plus "SpacehoundTest" with
# the singleton ViewTest). SOURCES add C++ (e.g. test models); SETUP names a file that defines
# spacehound::setUpViewTest(QQmlEngine&), called for each test file's engine. Pictures that tests grab go
# to build/view-gallery.
function(spacehound_view_test name)
    cmake_parse_arguments(ARG "" "SETUP" "SOURCES;DEPS" ${ARGN})
    if(NOT ARG_SETUP)
        set(ARG_SETUP ${SPACEHOUND_VIEW_TEST_SUPPORT}/NoSetup.cpp)
    endif()
    add_executable(${name} ${SPACEHOUND_VIEW_TEST_SUPPORT}/QuickTestMain.cpp ${ARG_SETUP} ${ARG_SOURCES})
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
    target_compile_options(${name} PRIVATE ${SPACEHOUND_WARNINGS})
    target_compile_definitions(${name} PRIVATE
        QUICK_TEST_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}" SPACEHOUND_TEST_NAME="${name}")
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} ViewTestSupport SpacehoundViews SpacehoundViewsplugin
        Qt6::QuickTest Qt6::Widgets)
    add_test(NAME ${name} COMMAND ${name} -input ${CMAKE_CURRENT_SOURCE_DIR})
    set_tests_properties(${name} PROPERTIES
        LABELS views
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_FORCE_STDERR_LOGGING=1;SPACEHOUND_VIEW_GALLERY=${CMAKE_BINARY_DIR}/view-gallery")
endfunction()
