# Warnings and sanitizers shared by every target of the project.
add_library(vantrel_options INTERFACE)
target_compile_options(vantrel_options INTERFACE -Wall -Wextra -Wshadow -Wpedantic
                       $<$<BOOL:${VANTREL_WERROR}>:-Werror>)
# Headers are included by their path from a root, so the layer a header comes from shows where
# it is included: the program's layers from app/ ("shell/config/Registry.h"), everything else
# from the project's root ("common/Bells.h", "tools/zelq/Options.h").
target_include_directories(vantrel_options INTERFACE ${PROJECT_SOURCE_DIR}/app ${PROJECT_SOURCE_DIR})

if(VANTREL_SANITIZE)
    set(_san -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_compile_options(${_san})
    add_link_options(${_san})
endif()

if(VANTREL_FUZZ)
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all)
    add_link_options(-fsanitize=address,undefined)
endif()
