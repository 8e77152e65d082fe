/*
 * Ties each control's internal name to the words a screen reader speaks for it, either as a fixed
 * text or through the label whose caption serves. The lists of the two populations have texts of
 * their own, as their captions, such as Hawks, are the same in both frames.
 */
#include "ui/accessiblenames.h"

namespace tussle::ui {

namespace {

// clang-format off
constexpr AccessibleName names[] = {
    {"cbohawkset1",      "Population 1 Hawks",       nullptr},
    {"cbodoveset1",      "Population 1 Doves",       nullptr},
    {"cbobullyset1",     "Population 1 Bullies",     nullptr},
    {"cboretaliateset1", "Population 1 Retaliators", nullptr},
    {"cbohawkset2",      "Population 2 Hawks",       nullptr},
    {"cbodoveset2",      "Population 2 Doves",       nullptr},
    {"cbobullyset2",     "Population 2 Bullies",     nullptr},
    {"cboretaliateset2", "Population 2 Retaliators", nullptr},
    {"cbosurviverate",   nullptr,                    "lblsurviverate"},
    {"cbodeath",         nullptr,                    "lbldeathrate"},
    {"cboturns",         nullptr,                    "lblturns"},
    {"cbomutate",        nullptr,                    "lblmutate"},
    {"grdresults",       "Results",                  nullptr},
    {"lblhawkvar",       nullptr,                    "lbltotalhawk"},
    {"lbldovevar",       nullptr,                    "lbltotaldove"},
    {"lblbullyvar",      nullptr,                    "lbltotalbully"},
    {"lblretalvar",      nullptr,                    "lbltotalretal"},
    {"lblgrowthvar1",    nullptr,                    "lblgrowth1"},
    {"lblgrowthvar2",    nullptr,                    "lblgrowth2"},
};
// clang-format on

}  // namespace

// In each row exactly one of name and label is set, and the other is null. The table is constant
// and lives as long as the program, so the span may be kept.
std::span<const AccessibleName> accessiblenames() { return names; }

}  // namespace tussle::ui
