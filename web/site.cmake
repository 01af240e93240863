# Assembles the served site after the program is linked (cmake -P, called by the web build):
#   -DSITE=<site folder> -DPAGE=<web/ of the sources> -DICONS=<web/icons> -DLATER=<staged later files>
#   [-DTEXTS=<the page's texts in every language: content/Texts/page.json>]
# It copies the page, its manifest and icons, and the files the game reads only later (fetched then);
# names the build by a digest of everything the page loads; writes that name, the files' sizes and
# the later files' names into build.js (read by the page) and sw.js (the service worker); and
# precompresses every file that compresses (.br and .gz beside it) for scripts/serve-web.
foreach(v SITE PAGE ICONS LATER)
  if(NOT DEFINED ${v})
    message(FATAL_ERROR "site.cmake needs -D${v}=")
  endif()
endforeach()

file(COPY "${PAGE}/index.html" "${PAGE}/loader.js" "${PAGE}/manifest.webmanifest" DESTINATION "${SITE}")
file(COPY "${ICONS}/favicon.ico" DESTINATION "${SITE}")
file(MAKE_DIRECTORY "${SITE}/icons")
foreach(size 192 512)
  file(COPY "${ICONS}/icon-${size}.png" "${ICONS}/icon-maskable-${size}.png" DESTINATION "${SITE}/icons")
endforeach()
file(REMOVE_RECURSE "${SITE}/later")
file(COPY "${LATER}/" DESTINATION "${SITE}/later")

set(start_files index.html loader.js manifest.webmanifest favicon.ico icons/icon-192.png icons/icon-512.png
    icons/icon-maskable-192.png icons/icon-maskable-512.png marlowin.js marlowin.wasm marlowin.data)
file(GLOB_RECURSE later_files RELATIVE "${SITE}" "${SITE}/later/*")
list(SORT later_files)

set(digests "")
set(sizes "")
foreach(f IN LISTS start_files later_files)
  file(SHA256 "${SITE}/${f}" d)
  string(APPEND digests "${f} ${d}\n")
endforeach()
foreach(f marlowin.wasm marlowin.data)
  file(SIZE "${SITE}/${f}" n)
  string(APPEND sizes "\"${f}\": ${n}, ")
endforeach()
# The page's own texts (loading, errors) in every language the game has, for the page to pick from.
set(page_texts "null")
if(DEFINED TEXTS AND EXISTS "${TEXTS}")
  file(READ "${TEXTS}" page_texts)
  string(SHA256 d "${page_texts}")
  string(APPEND digests "texts ${d}\n")
endif()
string(SHA256 version "${digests}")
string(SUBSTRING "${version}" 0 16 version)

set(later_json "")
foreach(f IN LISTS later_files)
  string(APPEND later_json "\"${f}\", ")
endforeach()
file(WRITE "${SITE}/build.js.tmp"
  "// This build of the page: its name, the sizes of the files it downloads, the files it fetches later,\n"
  "// and the page's texts.\n"
  "var MARLOWIN_BUILD = { version: '${version}', sizes: { ${sizes}}, later: [ ${later_json}],\n"
  "  page: ${page_texts} };\n")
file(COPY_FILE "${SITE}/build.js.tmp" "${SITE}/build.js" ONLY_IF_DIFFERENT)
file(REMOVE "${SITE}/build.js.tmp")

set(BUILD_VERSION "${version}")
set(BUILD_FILES "'./', ")
foreach(f IN LISTS start_files)
  if(NOT f STREQUAL "index.html")
    string(APPEND BUILD_FILES "'${f}', ")
  endif()
endforeach()
foreach(f IN LISTS later_files)
  string(APPEND BUILD_FILES "'${f}', ")
endforeach()
string(APPEND BUILD_FILES "'build.js'")
configure_file("${PAGE}/sw.js" "${SITE}/sw.js" @ONLY)

find_program(NODE node REQUIRED)
execute_process(COMMAND "${NODE}" "${PAGE}/precompress.mjs" "${SITE}" RESULT_VARIABLE r)
if(NOT r EQUAL 0)
  message(FATAL_ERROR "precompressing the site failed")
endif()
