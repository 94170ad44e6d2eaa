# Puts the static site together: the page's files from web/site, the game's module beside them and a
# service worker that knows every file and the build they belong to.
#
#   cmake -DSITE_SOURCE=web/site -DMODULE_DIR=<where quellix.js and quellix.wasm are> -DSITE_DIR=<out> -P make_site.cmake
cmake_minimum_required(VERSION 3.25)

foreach(variable SITE_SOURCE MODULE_DIR SITE_DIR)
    if(NOT DEFINED ${variable})
        message(FATAL_ERROR "make_site.cmake needs -D${variable}=...")
    endif()
endforeach()

set(page_files index.html quellix.css quellix_page.js manifest.json icon.svg icon-192.png icon-512.png fonts/vga9x16.woff2)
set(module_files quellix.js quellix.wasm)

file(MAKE_DIRECTORY ${SITE_DIR} ${SITE_DIR}/fonts)
set(version_text "")
set(listed "\"./\"")
foreach(name IN LISTS page_files module_files)
    if(name IN_LIST module_files)
        set(source ${MODULE_DIR}/${name})
    else()
        set(source ${SITE_SOURCE}/${name})
    endif()
    file(COPY_FILE ${source} ${SITE_DIR}/${name} ONLY_IF_DIFFERENT)
    file(SHA256 ${source} digest)
    string(APPEND version_text "${name} ${digest}\n")
    string(APPEND listed ", \"${name}\"")
endforeach()

# The cache's name changes with any file of the site, so that a new build replaces the old cache.
string(SHA256 version "${version_text}")
string(SUBSTRING ${version} 0 16 QUELLIX_SITE_VERSION)
set(QUELLIX_SITE_FILES ${listed})
configure_file(${SITE_SOURCE}/sw.js.in ${SITE_DIR}/sw.js @ONLY)
