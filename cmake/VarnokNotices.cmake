# Every deliverable's folder carries the licence and the third-party notice:
# the VST3 bundle at its top, the VST2 module beside it. Included from
# plugin/CMakeLists.txt: post-build steps belong to their target's directory.

function(varnok_copy_notices target folder)
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND "${CMAKE_COMMAND}" -E copy "${PROJECT_SOURCE_DIR}/LICENSE" "${folder}/LICENSE.txt"
        COMMAND "${CMAKE_COMMAND}" -E copy "${PROJECT_SOURCE_DIR}/THIRD-PARTY-NOTICES.txt" "${folder}/THIRD-PARTY-NOTICES.txt"
        VERBATIM)
endfunction()

# <bundle>/Contents/<architecture>/VARNOK.<so|vst3>
varnok_copy_notices(VARNOK_VST3 "$<TARGET_FILE_DIR:VARNOK_VST3>/../..")
varnok_copy_notices(VARNOK_VST "$<TARGET_FILE_DIR:VARNOK_VST>")
