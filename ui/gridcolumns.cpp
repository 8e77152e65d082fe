#include "ui/gridcolumns.h"

namespace tussle::ui {

namespace {

constexpr GridColumn columns[] = {
    {570}, {820}, {805}, {730}, {1070}, {820}, {805}, {730}, {1070}, {550}, {550},
};

constexpr WrittenColumn onepopulation[] = {
    {0, WrittenWhen::Always}, {1, WrittenWhen::Always}, {2, WrittenWhen::Always},
    {3, WrittenWhen::Always}, {4, WrittenWhen::Always}, {9, WrittenWhen::Always},
};

constexpr WrittenColumn twopopulations[] = {
    {0, WrittenWhen::Always},       {1, WrittenWhen::Always},  {2, WrittenWhen::Always},
    {3, WrittenWhen::BullyOn},      {7, WrittenWhen::BullyOn}, {4, WrittenWhen::RetaliatorOn},
    {8, WrittenWhen::RetaliatorOn}, {5, WrittenWhen::Always},  {6, WrittenWhen::Always},
    {9, WrittenWhen::Always},       {10, WrittenWhen::Always},
};

}  // namespace

std::span<const GridColumn> gridcolumns() { return columns; }

std::span<const WrittenColumn> writtencolumns(PopulationMode mode) {
    if (mode == PopulationMode::TwoPopulations) return twopopulations;
    return onepopulation;
}

bool written(const WrittenColumn& column, const SimulationSettings& settings) {
    switch (column.when) {
        case WrittenWhen::Always: return true;
        case WrittenWhen::BullyOn: return settings.bullyon;
        case WrittenWhen::RetaliatorOn: return settings.retaliatoron;
    }
    return false;
}

}  // namespace tussle::ui
