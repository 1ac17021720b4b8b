# SPDX-License-Identifier: GPL-3.0-or-later
# The application's icon: drawn once as SVG under data/icons (the full drawing, a redrawing on the
# 16-pixel grid for the smallest size, the one-colour symbolic drawing and the tray's two-tone
# drawing of it) and rendered to the
# icon theme's PNG sizes at build time with rsvg-convert (librsvg2-bin).

set(HARBORSTEAD_ICON_SOURCE_FOLDER ${PROJECT_SOURCE_DIR}/data/icons)
set(HARBORSTEAD_ICON_FOLDER ${PROJECT_BINARY_DIR}/icons)
set(HARBORSTEAD_ICON_SIZES 16 22 24 32 48 64 128 256 512)
# The tray's sizes of the tray drawing (the symbolic one, white with a dark rim).
set(HARBORSTEAD_TRAY_ICON_SIZES 16 22 24 32 48 64)
find_program(HARBORSTEAD_RSVG_CONVERT rsvg-convert REQUIRED)

function(harborstead_render_svg svg size output)
  get_filename_component(folder ${output} DIRECTORY)
  add_custom_command(OUTPUT ${output}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
      COMMAND ${HARBORSTEAD_RSVG_CONVERT} --width=${size} --height=${size} --output=${output} ${svg}
      DEPENDS ${svg}
      COMMENT "Rendering ${output}"
      VERBATIM)
endfunction()

# harborstead_render_icons(<out_var>): adds the rules that render every PNG under
# ${HARBORSTEAD_ICON_FOLDER} (hicolor/<size>x<size>/apps/harborstead.png and
# tray/harborstead-tray-<size>.png) and names them in <out_var>. Called in the folder whose
# target uses them, as a rule's outputs are seen only there.
function(harborstead_render_icons out_var)
  set(outputs)
  foreach(size IN LISTS HARBORSTEAD_ICON_SIZES)
    if(size LESS 22)
      set(svg ${HARBORSTEAD_ICON_SOURCE_FOLDER}/harborstead-16.svg)
    else()
      set(svg ${HARBORSTEAD_ICON_SOURCE_FOLDER}/harborstead.svg)
    endif()
    set(png ${HARBORSTEAD_ICON_FOLDER}/hicolor/${size}x${size}/apps/harborstead.png)
    harborstead_render_svg(${svg} ${size} ${png})
    list(APPEND outputs ${png})
  endforeach()
  foreach(size IN LISTS HARBORSTEAD_TRAY_ICON_SIZES)
    set(png ${HARBORSTEAD_ICON_FOLDER}/tray/harborstead-tray-${size}.png)
    harborstead_render_svg(${HARBORSTEAD_ICON_SOURCE_FOLDER}/harborstead-tray.svg ${size} ${png})
    list(APPEND outputs ${png})
  endforeach()
  add_custom_target(harborstead_icon_files ALL DEPENDS ${outputs})
  set(${out_var} ${outputs} PARENT_SCOPE)
endfunction()
