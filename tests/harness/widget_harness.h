#pragma once
// Harness calls for the widget kit. Taps go through the real input path at
// the widget's centre (or a cell's), and fail the test when the widget is
// absent, hidden, disabled or covered by something else that takes touches.
#include <optional>
#include <string>

#include "engine/widgets/dialogs.h"
#include "engine/widgets/widgets.h"
#include "harness/harness.h"

namespace harness {

void tapWidget(Harness& h, const std::string& name);
// Cell numbers count from 1.
void tapCell(Harness& h, const std::string& bar, int cell);
// A list row by its place from 1.
void tapRow(Harness& h, const std::string& list, int place);
// Opens the input's keyboard by tapping it and types the text on the
// physical keyboard (shift for capitals); characters without a key are
// typed as the on-screen keyboard would. The input keeps the focus.
void typeInto(Harness& h, const std::string& input, const std::string& text);
// Leaves the focused input as the keyboard's Done key does.
void leaveInput(Harness& h);
// Taps a button of the open native dialog (0: dismisses it with the back key).
void answerDialog(Harness& h, int button);

std::string widgetCaption(Harness& h, const std::string& name);
bool widgetEnabled(Harness& h, const std::string& name);
std::optional<eng::RectF> widgetBounds(Harness& h, const std::string& name);

}  // namespace harness
