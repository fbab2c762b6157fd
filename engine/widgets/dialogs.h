#pragma once
// The platform's native dialogs, drawn by the kit as modal boxes on the stage
// so they look the same everywhere and tests can answer them. Every dialog is
// recorded with its answer.
#include <functional>
#include <string>
#include <vector>

namespace gui {

struct DialogRecord {
  std::string kind;  // "alert", "rating"
  std::string title, text;
  std::vector<std::string> buttons;
  int answer = -1;  // -1 still open, 0 dismissed without a button, else the button from 1
};

// The name of the box an open dialog uses.
inline constexpr const char* DIALOG_BOX = "NATIVE_DIALOG";

// A message dialog. onDone gets the pressed button's number from 1, or 0
// when the dialog is dismissed by the back key. A new dialog replaces an
// open one, which is answered 0.
void showAlert(const std::string& title, const std::string& text, std::vector<std::string> buttons,
               std::function<void(int)> onDone = {});
// The stores' rating prompt as the desktop shows it: a box with five
// stars and "Not now". The stores are recorded as the device call
// "ratingPrompt:<stores joined by ,>".
void showRatingPrompt(const std::vector<std::string>& stores);
// Opens the address in the system's browser (recorded as "openUrl:<url>").
void openUrl(const std::string& url);

const std::vector<DialogRecord>& dialogs();
bool dialogOpen();
// Answers the open dialog as a player would; 0 dismisses it. Nothing when none is open.
void answerDialog(int button);

}  // namespace gui
