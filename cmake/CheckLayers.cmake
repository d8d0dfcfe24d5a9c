# Checks that the code's folders include each other in one direction only.
#
# Run as a script (cmake -DZAPPER_SOURCE_DIR=... -DZAPPER_STAMP=... -P) by the
# build before any game code compiles, and included by CMakeLists.txt at
# configure time. Every #include of a project header is read from its folder
# (the first path part: "enemies/Enemy.h" lives in enemies/) and compared with
# the including file's folder:
#   - platform/ knows nothing of the game: it includes platform/ only;
#   - a game folder includes platform/, itself and the folders before it in
#     ZAPPER_LAYERS, never one after it;
#   - a folder of sources that is in no list fails too, so a new folder has
#     to be given its place before it can include or be included.
# A failure names the file, the line and the two folders.

# Lowest first. An upward need goes through the event hub or a small
# interface the lower folder owns (core/SoundPlayer.h, core/SkillButton.h,
# core/StartPanel.h, core/RemoteButtons.h, core/RoomWalker.h).
set(ZAPPER_LAYERS core levels enemies player powers progression ui ads bot app)
# Folders whose code is not part of the game and may include anything of it.
set(ZAPPER_UNCHECKED_FOLDERS tests bench fuzz)

function(zapper_check_layers source_dir out_ok)
    set(known platform ${ZAPPER_LAYERS} ${ZAPPER_UNCHECKED_FOLDERS})
    set(failures "")

    # A folder of C++ sources nobody has placed.
    file(GLOB top RELATIVE "${source_dir}" "${source_dir}/*")
    foreach(folder IN LISTS top)
        if(NOT IS_DIRECTORY "${source_dir}/${folder}" OR folder MATCHES "^(\\.|build$|out$|cmake$)")
            continue()
        endif()
        list(FIND known "${folder}" at)
        if(at EQUAL -1)
            file(GLOB_RECURSE stray "${source_dir}/${folder}/*.cpp" "${source_dir}/${folder}/*.h")
            if(stray)
                string(APPEND failures "${folder}/: a folder of sources with no place in the folder "
                    "order; add it to ZAPPER_LAYERS in cmake/CheckLayers.cmake\n")
            endif()
        endif()
    endforeach()

    foreach(folder IN ITEMS platform ${ZAPPER_LAYERS})
        if(folder STREQUAL "platform")
            set(allowed platform)
        else()
            list(FIND ZAPPER_LAYERS "${folder}" rank)
            set(allowed platform)
            foreach(i RANGE 0 ${rank})
                list(GET ZAPPER_LAYERS ${i} lower)
                list(APPEND allowed ${lower})
            endforeach()
        endif()
        file(GLOB_RECURSE files RELATIVE "${source_dir}"
            "${source_dir}/${folder}/*.cpp" "${source_dir}/${folder}/*.h")
        foreach(file IN LISTS files)
            file(READ "${source_dir}/${file}" text)
            string(REGEX MATCHALL "(^|\n)[ \t]*#[ \t]*include[ \t]*[\"<][^\">\n]+[\">]"
                includes "${text}")
            set(wrong "")
            foreach(inc IN LISTS includes)
                string(REGEX REPLACE ".*[\"<]([^\">]+)[\">]$" "\\1" header "${inc}")
                if(NOT header MATCHES "^([^/]+)/")
                    continue()
                endif()
                set(target "${CMAKE_MATCH_1}")
                list(FIND known "${target}" is_ours)
                list(FIND allowed "${target}" ok)
                # A header of no folder of ours is a system or library one.
                if(NOT is_ours EQUAL -1 AND ok EQUAL -1)
                    list(APPEND wrong "${header}")
                endif()
            endforeach()
            if(NOT wrong)
                continue()
            endif()
            # Only a failing file is split into lines, to name the line. The
            # characters that mean something to a CMake list go first.
            string(REGEX REPLACE "[][;\\]" "_" text "${text}")
            string(REPLACE "\n" ";" lines "${text}")
            set(n 0)
            foreach(line IN LISTS lines)
                math(EXPR n "${n} + 1")
                foreach(header IN LISTS wrong)
                    string(FIND "${line}" "${header}" at)
                    if(at GREATER -1 AND line MATCHES "^[ \t]*#[ \t]*include")
                        string(REGEX MATCH "^[^/]+" target "${header}")
                        string(JOIN ", " may ${allowed})
                        if(folder STREQUAL "platform")
                            string(APPEND failures "${file}:${n}: includes \"${header}\": "
                                "platform/ knows nothing of the game and includes platform/ only\n")
                        else()
                            string(APPEND failures "${file}:${n}: includes \"${header}\": "
                                "${folder}/ may include only ${may}; reach ${target}/ through the "
                                "event hub or a small interface that ${folder}/ or a folder below "
                                "it owns\n")
                        endif()
                    endif()
                endforeach()
            endforeach()
        endforeach()
    endforeach()

    if(failures)
        string(JOIN " < " order platform ${ZAPPER_LAYERS})
        # Plain lines first: an error message would be re-wrapped, splitting
        # "file:line:" from the rest.
        message(NOTICE "${failures}")
        message(FATAL_ERROR "the folders include each other against their order (${order})")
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
