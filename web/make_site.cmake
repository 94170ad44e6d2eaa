# Puts the static site together: every file of web/site (but the templates, *.in, and the ES modules,
# served as one: main.mjs, below), the game's module beside them and a service worker that knows every
# file and the build they belong to.
#
#   cmake -DSITE_SOURCE=web/site -DMODULE_DIR=<where quellix.js and quellix.wasm are> -DSITE_DIR=<out>
#         -DGZIP=<gzip> -DBROTLI=<brotli> -DESBUILD=<esbuild> -DFIRST_PAGE=<first_page.txt> -P make_site.cmake
#
# Files that a browser may keep for ever (scripts, ES modules, style sheets, WebAssembly, fonts)
# get names that change with their content, NAME.DIGEST.EXT (the first 12 hex digits of the
# SHA-256 of what is served), and every reference to them in the built files is rewritten: a name
# in quotes or in url(...), as 'x.mjs', "./x.mjs" or url(fonts/x.woff2). A file is named after its
# references are rewritten, so a change in a module renames every file that imports it. The entry
# points keep their names: index.html, the service worker, manifest.json and the icons.
#
# Beside every file go a .gz (gzip -9 -n) and a .br (brotli -q 11) for servers that send
# precompressed files (README: nginx's gzip_static and brotli_static, Caddy's precompressed). Files
# of an earlier build that this one no longer makes are removed.
cmake_minimum_required(VERSION 3.25)

foreach(variable SITE_SOURCE MODULE_DIR SITE_DIR GZIP BROTLI ESBUILD FIRST_PAGE)
    if(NOT DEFINED ${variable})
        message(FATAL_ERROR "make_site.cmake needs -D${variable}=...")
    endif()
endforeach()
foreach(variable SITE_SOURCE MODULE_DIR SITE_DIR)
    get_filename_component(${variable} "${${variable}}" ABSOLUTE) # from where cmake runs
endforeach()

# The game's module. The page's ES modules (web/site/*.mjs, and those the build makes beside the
# game's module: preload_keys.mjs) are served as one, main.mjs with every module it imports (esbuild
# --bundle): one request instead of one a module. The modules of web/site/inline are index.html's
# inline scripts (@INLINE inline/NAME.mjs@ in it), each with what it imports, put in as they are
# bundled: what must run before the page's module, from the page's first byte.
#
# What the first load fetches is kept to few requests: the game's module loader (quellix.js) goes
# into main.mjs's bundle, the style sheet into index.html (a <style> in place of its <link>), and the
# icon index.html names goes in as a data: URL; what is fetched before the game waits for its first
# key is index.html, the font, main.mjs and quellix.wasm.
set(module_files quellix.wasm)
set(hashed_types js mjs css wasm woff2)   # named after their content
set(text_types html js mjs css json)      # their references are rewritten

file(GLOB_RECURSE page_files LIST_DIRECTORIES false RELATIVE ${SITE_SOURCE} ${SITE_SOURCE}/*)
list(FILTER page_files EXCLUDE REGEX "\\.in$")
list(FILTER page_files EXCLUDE REGEX "\\.mjs$")
list(REMOVE_ITEM page_files quellix.css)
list(APPEND page_files main.mjs)

# The modules side by side, as the page's imports name them ("./preload_keys.mjs"), for esbuild: in
# SITE_DIR.modules, beside the site.
set(module_source ${SITE_DIR}.modules)
file(REMOVE_RECURSE ${module_source})
file(GLOB_RECURSE source_modules LIST_DIRECTORIES false RELATIVE ${SITE_SOURCE} ${SITE_SOURCE}/*.mjs)
foreach(name IN LISTS source_modules)
    get_filename_component(folder ${module_source}/${name} DIRECTORY)
    file(COPY ${SITE_SOURCE}/${name} DESTINATION ${folder})
endforeach()
file(GLOB built_modules ${MODULE_DIR}/*.mjs)
if(built_modules)
    file(COPY ${built_modules} DESTINATION ${module_source})
endif()

# `out`: the module `name` of module_source with every module it imports, minified, in `format`
# (esm, or iife: a script that leaves no names behind).
function(bundle out name format)
    execute_process(COMMAND ${ESBUILD} ${name} --bundle --format=${format} --minify --log-level=warning
                    WORKING_DIRECTORY ${module_source} OUTPUT_VARIABLE text RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "make_site.cmake: esbuild could not bundle ${name}")
    endif()
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

set(site_files ${page_files} ${module_files})
list(REMOVE_DUPLICATES site_files)
list(SORT site_files)

# Each file: where it comes from, its extension, whether it is text to rewrite and named by digest.
set(hashed_text "")
set(hashed_binary "")
set(plain_text "")
set(plain_binary "")
foreach(name IN LISTS site_files)
    if(name MATCHES "(^|/)\\." OR NOT name MATCHES "^[A-Za-z0-9_-][A-Za-z0-9_./-]*\\.([A-Za-z0-9]+)$")
        message(FATAL_ERROR "make_site.cmake: a site file's name must be plain letters, digits and _-./: ${name}")
    endif()
    set(extension ${CMAKE_MATCH_1})
    if(name IN_LIST module_files)
        set(source_of_${name} ${MODULE_DIR}/${name})
    else()
        set(source_of_${name} ${SITE_SOURCE}/${name})
    endif()
    if(extension IN_LIST hashed_types)
        set(kind hashed)
    else()
        set(kind plain)
    endif()
    if(extension IN_LIST text_types)
        list(APPEND ${kind}_text ${name})
    else()
        list(APPEND ${kind}_binary ${name})
    endif()
endforeach()

# NAME.EXT with a digest: NAME.DIGEST.EXT.
function(hashed_name out name digest)
    string(SUBSTRING ${digest} 0 12 short)
    string(REGEX REPLACE "\\.([A-Za-z0-9]+)$" ".${short}.\\1" hashed ${name})
    set(${out} ${hashed} PARENT_SCOPE)
endfunction()

# The pattern of a reference to site file `target` from site file `from`: its path relative to
# `from`'s folder, in quotes or in url(...), with or without a leading "./". (A name in plain
# parentheses, as a comment names a module, is no reference.)
function(reference_pattern out from target)
    get_filename_component(folder "/site/${from}" DIRECTORY)
    file(RELATIVE_PATH relative ${folder} "/site/${target}")
    string(REPLACE "." "\\." relative "${relative}")
    set(${out} "([\"'`]|url\\(|[\"'`]\\./|url\\(\\./)${relative}([\"'`)?#])" PARENT_SCOPE)
endfunction()

# Rewrites, in `content_var` (the text of site file `from`), every reference to the files in
# `named` (those whose final name out_name_of_* is known).
function(rewrite_references content_var from)
    set(content "${${content_var}}")
    foreach(target IN LISTS named)
        if(target STREQUAL from)
            continue()
        endif()
        reference_pattern(pattern ${from} ${target})
        get_filename_component(folder "/site/${from}" DIRECTORY)
        file(RELATIVE_PATH replacement ${folder} "/site/${out_name_of_${target}}")
        string(REGEX REPLACE "${pattern}" "\\1${replacement}\\2" content "${content}")
    endforeach()
    set(${content_var} "${content}" PARENT_SCOPE)
endfunction()

# The binary files to name by digest: as they are.
set(named "")
foreach(name IN LISTS hashed_binary)
    file(SHA256 ${source_of_${name}} digest)
    hashed_name(out_name_of_${name} ${name} ${digest})
    list(APPEND named ${name})
endforeach()

# The text files, read. Scripts and style sheets are served minified (esbuild: no comments, no
# blanks, short local names), which takes more than half of their bytes.
foreach(name IN LISTS hashed_text plain_text)
    if(name STREQUAL "main.mjs")
        # The game's module loader first, in a function of its own (its names stay its own) that
        # leaves createQuellix where bridge.mjs looks for it, then the page's modules.
        file(READ ${MODULE_DIR}/quellix.js loader)
        bundle(modules main.mjs esm)
        set(text_of_${name} "globalThis.createQuellix=(()=>{${loader}\nreturn createQuellix})();\n${modules}")
    elseif(name MATCHES "\\.(m?js|css)$")
        execute_process(COMMAND ${ESBUILD} ${source_of_${name}} --minify --log-level=warning
                        OUTPUT_VARIABLE text_of_${name} RESULT_VARIABLE status)
        if(NOT status EQUAL 0)
            message(FATAL_ERROR "make_site.cmake: esbuild could not minify ${source_of_${name}}")
        endif()
    else()
        file(READ ${source_of_${name}} text_of_${name})
    endif()
endforeach()

# The first page of a new game (FIRST_PAGE, written by the game: "cursor ROW COLUMN", then the rows'
# markup) into index.html's places for it: @FIRST_PAGE_ROWS@, @CURSOR_ROW@ and @CURSOR_COLUMN@.
block()
    file(READ ${FIRST_PAGE} first_page)
    if(NOT first_page MATCHES "^cursor ([0-9]+) ([0-9]+)\n(.+)$")
        message(FATAL_ERROR "make_site.cmake: ${FIRST_PAGE} is no first page")
    endif()
    set(cursor_row ${CMAKE_MATCH_1})
    set(cursor_column ${CMAKE_MATCH_2})
    # One row after another, nothing between them: the screen keeps white space as it is (a newline
    # there would be a line of its own).
    string(REPLACE "\n" "" first_rows "${CMAKE_MATCH_3}")
    set(page "${text_of_index.html}")
    foreach(marker FIRST_PAGE_ROWS CURSOR_ROW CURSOR_COLUMN)
        if(NOT page MATCHES "@${marker}@")
            message(FATAL_ERROR "make_site.cmake: index.html has no @${marker}@")
        endif()
    endforeach()
    string(REPLACE "@FIRST_PAGE_ROWS@" "${first_rows}" page "${page}")
    string(REPLACE "@CURSOR_ROW@" "${cursor_row}" page "${page}")
    string(REPLACE "@CURSOR_COLUMN@" "${cursor_column}" page "${page}")
    # The style sheet, minified, in place of its link.
    set(link "<link rel=\"stylesheet\" href=\"quellix.css\">")
    execute_process(COMMAND ${ESBUILD} ${SITE_SOURCE}/quellix.css --minify --log-level=warning
                    OUTPUT_VARIABLE style RESULT_VARIABLE status)
    string(FIND "${page}" "${link}" at)
    if(NOT status EQUAL 0 OR at EQUAL -1 OR style MATCHES "</style")
        message(FATAL_ERROR "make_site.cmake: quellix.css cannot go into index.html in place of ${link}")
    endif()
    string(STRIP "${style}" style)
    string(REPLACE "${link}" "<style>${style}</style>" page "${page}")
    # The icon as a data: URL, its characters that a URL may not hold escaped.
    set(link "<link rel=\"icon\" href=\"icon.svg\"")
    string(FIND "${page}" "${link}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "make_site.cmake: index.html has no ${link}")
    endif()
    file(READ ${SITE_SOURCE}/icon.svg icon)
    string(STRIP "${icon}" icon)
    foreach(pair "%;%25" "\n;%0A" "\";'" "#;%23" "<;%3C" ">;%3E")
        list(GET pair 0 from)
        list(GET pair 1 to)
        string(REPLACE "${from}" "${to}" icon "${icon}")
    endforeach()
    string(REPLACE "${link}" "<link rel=\"icon\" href=\"data:image/svg+xml,${icon}\"" page "${page}")
    # The inline scripts.
    string(REGEX MATCHALL "@INLINE [A-Za-z0-9_/]+\\.mjs@" inlines "${page}")
    foreach(marker IN LISTS inlines)
        string(REGEX REPLACE "^@INLINE (.+)@$" "\\1" name "${marker}")
        bundle(script ${name} iife)
        string(STRIP "${script}" script)
        if(script MATCHES "</script")
            message(FATAL_ERROR "make_site.cmake: ${name} would end index.html's script early")
        endif()
        string(REPLACE "${marker}" "${script}" page "${page}")
    endforeach()
    set(text_of_index.html "${page}" PARENT_SCOPE)
endblock()

# The text files to name by digest, each once every file it refers to has its final name.
set(pending ${hashed_text})
while(pending)
    set(progress FALSE)
    foreach(name IN LISTS pending)
        set(waits FALSE)
        foreach(other IN LISTS pending)
            if(NOT other STREQUAL name)
                reference_pattern(pattern ${name} ${other})
                if(text_of_${name} MATCHES "${pattern}")
                    set(waits TRUE)
                    break()
                endif()
            endif()
        endforeach()
        if(waits)
            continue()
        endif()
        rewrite_references(text_of_${name} ${name})
        string(SHA256 digest "${text_of_${name}}")
        hashed_name(out_name_of_${name} ${name} ${digest})
        list(APPEND named ${name})
        list(REMOVE_ITEM pending ${name})
        set(progress TRUE)
    endforeach()
    if(NOT progress)
        message(FATAL_ERROR "make_site.cmake: references in a circle (or files waiting on one): none of "
                            "${pending} can be named after its content; break the circle of imports")
    endif()
endwhile()

# The files that keep their names: references rewritten in the text ones.
foreach(name IN LISTS plain_text)
    rewrite_references(text_of_${name} ${name})
endforeach()
foreach(name IN LISTS plain_text plain_binary)
    set(out_name_of_${name} ${name})
endforeach()

# Writes the text `content` to `file` unless it holds it already (so that its time, and its .gz and
# .br, stay).
function(write_if_different file content)
    if(EXISTS ${file})
        file(READ ${file} old)
        if(old STREQUAL content)
            return()
        endif()
    endif()
    file(WRITE ${file} "${content}")
endfunction()

set(version_text "")
set(listed "\"./\"")
set(made "")
foreach(name IN LISTS site_files)
    set(out ${out_name_of_${name}})
    get_filename_component(folder ${SITE_DIR}/${out} DIRECTORY)
    file(MAKE_DIRECTORY ${folder})
    if(name IN_LIST hashed_text OR name IN_LIST plain_text)
        write_if_different(${SITE_DIR}/${out} "${text_of_${name}}")
    else()
        file(COPY_FILE ${source_of_${name}} ${SITE_DIR}/${out} ONLY_IF_DIFFERENT)
    endif()
    file(SHA256 ${SITE_DIR}/${out} digest)
    string(APPEND version_text "${out} ${digest}\n")
    string(APPEND listed ", \"${out}\"")
    list(APPEND made ${out})
endforeach()

# The cache's name changes with any file of the site, so that a new build replaces the old cache.
string(SHA256 version "${version_text}")
string(SUBSTRING ${version} 0 16 QUELLIX_SITE_VERSION)
set(QUELLIX_SITE_FILES ${listed})
configure_file(${SITE_SOURCE}/sw.js.in ${SITE_DIR}/sw.js @ONLY)
list(APPEND made sw.js)

# The precompressed copies, made again when their file is newer.
set(expected "")
foreach(out IN LISTS made)
    set(file ${SITE_DIR}/${out})
    list(APPEND expected ${out} ${out}.gz ${out}.br)
    if(NOT EXISTS ${file}.gz OR ${file} IS_NEWER_THAN ${file}.gz)
        execute_process(COMMAND ${GZIP} -9 -n -c ${file} OUTPUT_FILE ${file}.gz RESULT_VARIABLE status)
        if(NOT status EQUAL 0)
            file(REMOVE ${file}.gz)
            message(FATAL_ERROR "make_site.cmake: gzip failed on ${file}")
        endif()
    endif()
    if(NOT EXISTS ${file}.br OR ${file} IS_NEWER_THAN ${file}.br)
        execute_process(COMMAND ${BROTLI} -q 11 -n -f -o ${file}.br ${file} RESULT_VARIABLE status)
        if(NOT status EQUAL 0)
            file(REMOVE ${file}.br)
            message(FATAL_ERROR "make_site.cmake: brotli failed on ${file}")
        endif()
    endif()
    # brotli makes its files readable by their owner alone, and a web server is someone else.
    file(CHMOD ${file}.br FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endforeach()

# What an earlier build left that this one does not make (old digests, removed files).
file(GLOB_RECURSE present LIST_DIRECTORIES false RELATIVE ${SITE_DIR} ${SITE_DIR}/*)
foreach(out IN LISTS present)
    if(NOT out IN_LIST expected)
        file(REMOVE ${SITE_DIR}/${out})
    endif()
endforeach()
