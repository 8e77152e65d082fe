// The one font of the window, the grid included.
#pragma once

#include <QFont>

namespace tussle::ui {

inline constexpr const char* dialogfamily = "MS Sans Serif";
inline constexpr double dialogpoints = 8.25;
// Arial metrics; wider than the dialog font, so a size smaller: at 8.25 points
// "(-25,-25)" would not fit its matrix cell.
inline constexpr const char* fallbackfamily = "Liberation Sans";
inline constexpr double fallbackpoints = 7.5;

QFont dialogfont();

}  // namespace tussle::ui
