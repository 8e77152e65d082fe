// The one font of the window, the grid included.
#pragma once

#include <QFont>

namespace tussle::ui {

inline constexpr const char* dialogfamily = "MS Sans Serif";
inline constexpr double dialogpoints = 8.25;
// Arial metrics: at this size every caption fits its box, as the old dialog font's did.
inline constexpr const char* fallbackfamily = "Liberation Sans";
inline constexpr double fallbackpoints = 7.5;

QFont dialogfont();

}  // namespace tussle::ui
