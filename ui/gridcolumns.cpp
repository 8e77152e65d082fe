/*
 * Keeps the fixed widths of the results grid's eleven columns, in column order.
 */
#include "ui/gridcolumns.h"

namespace tussle::ui {

namespace {

constexpr GridColumn columns[] = {
    {570}, {820}, {805}, {730}, {1070}, {820}, {805}, {730}, {1070}, {550}, {550},
};

}  // namespace

std::span<const GridColumn> gridcolumns() { return columns; }

}  // namespace tussle::ui
