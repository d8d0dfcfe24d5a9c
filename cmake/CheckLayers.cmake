# Checks that the code's folders include each other in one direction only.
#
# Run as a script (cmake -DZAPPER_SOURCE_DIR=... -DZAPPER_STAMP=... -P) by the
# build before any game code compiles, and included by CMakeLists.txt at
# configure time. Every source file (.h .hpp .inl .cpp .cc) is read, and each
# #include is found as the compiler finds it: a quoted name next to the
# including file first, then from the source root (so "../ui/Panel.h" and
# "./ui/Panel.h" land where they really point). The folder it lands in is
# compared with the including file's:
#   - platform/ knows nothing of the game: it includes platform/ only, and
#     inside platform/ each subfolder includes itself and the subfolders
#     before it in ZAPPER_PLATFORM_LAYERS, never one after it;
#   - a game folder includes platform/, itself and the folders before it in
#     ZAPPER_LAYERS, never one after it;
#   - a folder of sources that is in no list fails too, so a new folder has
#     to be given its place before it can include or be included.
# A failure names the file, the line and the two folders.

# Lowest first. An upward need goes through the event hub or a small
# interface the lower folder owns (core/SoundPlayer.h, core/SkillButton.h,
# core/StartPanel.h, core/RemoteButtons.h, core/RoomWalker.h).
set(ZAPPER_LAYERS core levels enemies player powers progression ui ads bot app)
# The engine's own order, lowest first: the object model, then what needs
# only it, then text (which hands its atlas out as pixels), then what draws
# and plays, then the interface and the services above them all.
set(ZAPPER_PLATFORM_LAYERS
    core save tween animation physics text render audio input ui services modules)
# Folders whose code is not part of the game and may include anything of it.
set(ZAPPER_UNCHECKED_FOLDERS tests bench fuzz)
set(ZAPPER_SOURCE_PATTERNS *.h *.hpp *.inl *.cpp *.cc)

# The globs of every checked source under `folder`, for file(GLOB_RECURSE).
function(zapper_source_globs root folder out)
    set(globs "")
    foreach(pattern IN LISTS ZAPPER_SOURCE_PATTERNS)
        list(APPEND globs "${root}/${folder}/${pattern}")
    endforeach()
    set(${out} ${globs} PARENT_SCOPE)
endfunction()

# The unit a path relative to the source root belongs to: a game folder, or
# "platform/SUB" for the engine; empty for anything else.
function(zapper_unit_of rel out)
    set(unit "")
    if(rel MATCHES "^platform/([^/]+)/")
        set(unit "platform/${CMAKE_MATCH_1}")
    elseif(rel MATCHES "^([^/]+)/")
        set(unit "${CMAKE_MATCH_1}")
    endif()
    set(${out} "${unit}" PARENT_SCOPE)
endfunction()

function(zapper_check_layers source_dir out_ok)
    cmake_path(SET root NORMALIZE "${source_dir}/")
    set(platform_units "")
    foreach(sub IN LISTS ZAPPER_PLATFORM_LAYERS)
        list(APPEND platform_units "platform/${sub}")
    endforeach()
    set(known ${platform_units} ${ZAPPER_LAYERS} ${ZAPPER_UNCHECKED_FOLDERS})
    set(failures "")

    # A folder of C++ sources nobody has placed, at the top or inside platform/.
    file(GLOB top RELATIVE "${root}" "${root}*")
    file(GLOB subs RELATIVE "${root}" "${root}platform/*")
    foreach(folder IN LISTS top subs)
        if(NOT IS_DIRECTORY "${root}${folder}" OR folder MATCHES "^(\\.|build$|out$|cmake$)"
           OR folder STREQUAL "platform")
            continue()
        endif()
        list(FIND known "${folder}" at)
        if(at EQUAL -1)
            zapper_source_globs("${root}" "${folder}" globs)
            file(GLOB_RECURSE stray ${globs})
            if(stray AND folder MATCHES "^platform/")
                string(APPEND failures "${folder}/: a folder of sources with no place in the "
                    "engine's order; add it to ZAPPER_PLATFORM_LAYERS in cmake/CheckLayers.cmake\n")
            elseif(stray)
                string(APPEND failures "${folder}/: a folder of sources with no place in the folder "
                    "order; add it to ZAPPER_LAYERS in cmake/CheckLayers.cmake\n")
            endif()
        endif()
    endforeach()
    file(GLOB loose RELATIVE "${root}" "${root}platform/*.*")
    foreach(file IN LISTS loose)
        if(file MATCHES "\\.(h|hpp|inl|cpp|cc)$")
            string(APPEND failures "${file}: a source directly in platform/; put it in the "
                "subfolder of its concern\n")
        endif()
    endforeach()

    foreach(unit IN LISTS platform_units ZAPPER_LAYERS)
        # What the unit may include: itself and everything before it.
        if(unit MATCHES "^platform/")
            list(FIND platform_units "${unit}" rank)
            set(allowed "")
            foreach(i RANGE 0 ${rank})
                list(GET platform_units ${i} lower)
                list(APPEND allowed ${lower})
            endforeach()
            set(shown ${allowed})
        else()
            list(FIND ZAPPER_LAYERS "${unit}" rank)
            set(allowed ${platform_units})
            set(shown platform)
            foreach(i RANGE 0 ${rank})
                list(GET ZAPPER_LAYERS ${i} lower)
                list(APPEND allowed ${lower})
                list(APPEND shown ${lower})
            endforeach()
        endif()
        zapper_source_globs("${root}" "${unit}" globs)
        file(GLOB_RECURSE files RELATIVE "${root}" ${globs})
        foreach(file IN LISTS files)
            file(READ "${root}${file}" text)
            string(REGEX MATCHALL "(^|\n)[ \t]*#[ \t]*include[ \t]*[\"<][^\">\n]+[\">]"
                includes "${text}")
            cmake_path(GET file PARENT_PATH here)
            set(wrong "")
            set(landed "")
            foreach(inc IN LISTS includes)
                string(REGEX REPLACE ".*([\"<])([^\">]+)[\">]$" "\\1;\\2" parts "${inc}")
                list(GET parts 0 quote)
                list(GET parts 1 header)
                # Found as the compiler finds it: beside the includer, then from the root.
                cmake_path(SET beside NORMALIZE "${root}${here}/${header}")
                if(quote STREQUAL "\"" AND EXISTS "${beside}")
                    set(path "${beside}")
                else()
                    cmake_path(SET path NORMALIZE "${root}${header}")
                endif()
                cmake_path(RELATIVE_PATH path BASE_DIRECTORY "${root}" OUTPUT_VARIABLE rel)
                zapper_unit_of("${rel}" target)
                if(target STREQUAL "" OR rel MATCHES "^\\.\\./")
                    continue()  # outside the tree: a system or library header
                endif()
                list(FIND known "${target}" is_ours)
                list(FIND allowed "${target}" ok)
                if(NOT is_ours EQUAL -1 AND ok EQUAL -1)
                    list(APPEND wrong "${header}")
                    list(APPEND landed "${rel}")
                endif()
            endforeach()
            if(NOT wrong)
                continue()
            endif()
            # Only a failing file is split into lines, to name the line. The
            # characters that mean something to a CMake list go first.
            string(REGEX REPLACE "[][;\\]" "_" text "${text}")
            string(REPLACE "\n" ";" lines "${text}")
            string(JOIN ", " may ${shown})
            set(n 0)
            foreach(line IN LISTS lines)
                math(EXPR n "${n} + 1")
                if(NOT line MATCHES "^[ \t]*#[ \t]*include")
                    continue()
                endif()
                list(LENGTH wrong count)
                math(EXPR last "${count} - 1")
                foreach(k RANGE 0 ${last})
                    list(GET wrong ${k} header)
                    list(GET landed ${k} rel)
                    string(FIND "${line}" "\"${header}\"" quoted)
                    string(FIND "${line}" "<${header}>" angled)
                    if(quoted EQUAL -1 AND angled EQUAL -1)
                        continue()
                    endif()
                    zapper_unit_of("${rel}" target)
                    set(what "includes \"${header}\"")
                    if(NOT rel STREQUAL header)
                        string(APPEND what " (${rel})")
                    endif()
                    if(unit MATCHES "^platform/" AND NOT target MATCHES "^platform/")
                        string(APPEND failures "${file}:${n}: ${what}: "
                            "platform/ knows nothing of the game and includes platform/ only\n")
                    elseif(unit MATCHES "^platform/")
                        string(APPEND failures "${file}:${n}: ${what}: ${unit}/ may include "
                            "only ${may}; hand ${target}/ what it needs as plain data, or move "
                            "the code that joins them up to ${target}/\n")
                    else()
                        string(APPEND failures "${file}:${n}: ${what}: "
                            "${unit}/ may include only ${may}; reach ${target}/ through "
                            "the event hub or a small interface that ${unit}/ or a folder below "
                            "it owns\n")
                    endif()
                endforeach()
            endforeach()
        endforeach()
    endforeach()

    if(failures)
        string(JOIN " < " order platform ${ZAPPER_LAYERS})
        string(JOIN " < " inside ${ZAPPER_PLATFORM_LAYERS})
        # Plain lines first: an error message would be re-wrapped, splitting
        # "file:line:" from the rest.
        message(NOTICE "${failures}")
        message(FATAL_ERROR "the folders include each other against their order (${order}; "
            "inside platform: ${inside})")
        set(${out_ok} FALSE PARENT_SCOPE)
    else()
        set(${out_ok} TRUE PARENT_SCOPE)
    endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE)
    zapper_check_layers("${ZAPPER_SOURCE_DIR}" layers_ok)
    if(layers_ok AND ZAPPER_STAMP)
        file(TOUCH "${ZAPPER_STAMP}")
    endif()
endif()
